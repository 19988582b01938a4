#!/usr/bin/env bash
# tools/gen_layout names the captions that say a thing wrong for their
# language, on a small set of sources made here: a help line whose key name
# a language leaves in English while it names the other keys in its own
# words, a Greek question asked with a Latin "?", two controls of
# languages/terms.txt that a language names in different words; and it
# writes a Greek ";" so that the reader takes it ("\;"). With the sources
# mended (english.txt, a Greek ";", one word for the term) it names nothing.
# Usage: layout_rules_check.sh <gen_layout> <scratch folder>
set -euo pipefail
gen=$1 dir=$2
rm -rf "$dir"
mkdir -p "$dir/src/windows" "$dir/src/languages"
fail() { echo "FAIL: $*"; cat "$dir/err"; exit 1; }

for out in 1024x768 720x576; do
  printf '[menuinfo]\nwin_number=0\n' >"$dir/src/$out.head"
done
cat >"$dir/src/windows/help.cfg" <<'EOF'
[help]
caption_lang0=Help
caption_lang1=帮助
k_exit=hint
k_exit_cap0=Exit: leaves the menu
k_exit_cap1=退出: 退出菜单
k_left=hint
k_left_cap0=Left: moves the focus left
k_left_cap1=左: 焦点左移
k_right=hint
k_right_cap0=Right: moves the focus right
k_right_cap1=右: 焦点右移
k_up=hint
k_up_cap0=Up: moves the focus up
k_up_cap1=上: 焦点上移
ask=hint
ask_cap0=Go on?
ask_cap1=继续吗?
legend=hint
legend_cap0=Normal
legend_cap1=定时
list=hint
list_cap0=Schedule
list_cap1=定时
EOF
# German leaves "Exit" in English; Greek asks with "?" and names the
# legend's colour in other words than the list.
write_languages() {
  cat >"$dir/src/languages/gui_value10.cfg" <<'EOF'
Deutsch
[help]
caption_lang=Hilfe
k_exit=Exit: verlässt das Menü
k_left=Links: Fokus nach links
k_right=Rechts: Fokus nach rechts
k_up=Auf: Fokus nach oben
ask=Weiter?
legend=Zeitplan
list=Zeitplan
EOF
  cat >"$dir/src/languages/gui_value5.cfg" <<EOF
Ελληνικά
[help]
caption_lang=Βοήθεια
k_exit=Έξοδος: κλείνει το μενού
k_left=Αριστερά: εστίαση αριστερά
k_right=Δεξιά: εστίαση δεξιά
k_up=Πάνω: εστίαση πάνω
ask=Συνέχεια$1
legend=$2
list=Πρόγραμμα
EOF
}
echo 'help list = help legend' >"$dir/src/languages/terms.txt"

write_languages '?' 'Κανονικό'
"$gen" "$dir/src" "$dir/out" 2>"$dir/err" || fail "the generator stopped"
grep -qF 'gui_value10.cfg: [help] k_exit (the key'"'"'s name before ":") reads "Exit" as English does' "$dir/err" ||
  fail "German's English key name not named"
grep -qF 'gui_value5.cfg: [help] ask asks with "?" where Greek asks with ";"' "$dir/err" ||
  fail "the Greek \"?\" not named"
grep -qF 'caption index 0 names one thing in different words: [help] list "Schedule", [help] legend "Normal"' "$dir/err" ||
  fail "the English legend not named"
grep -qF 'caption index 5 names one thing in different words' "$dir/err" || fail "the Greek legend not named"
if grep -qF 'caption index 10 names' "$dir/err"; then fail "German names the term in one word"; fi
# German's one word for the two, where English has two, is named as well.
grep -qF 'gui_value10.cfg: [help] legend, list all read "Zeitplan" where English says "Normal", "Schedule"' "$dir/err" ||
  fail "German's one word against English's two not named"
[ "$(wc -l <"$dir/err")" -eq 5 ] || fail "five faults, five lines"

# Mended: English is German's word for that key, Greek asks with ";", and
# the legend says what the list says.
echo '10: Exit' >"$dir/src/languages/english.txt"
sed -i 's/^legend_cap0=Normal$/legend_cap0=Schedule/' "$dir/src/windows/help.cfg"
write_languages ';' 'Πρόγραμμα'
"$gen" "$dir/src" "$dir/out" 2>"$dir/err" || fail "the generator stopped"
[ ! -s "$dir/err" ] || fail "mended sources named"
iconv -f ISO-8859-7 -t UTF-8 "$dir/out/string/gui_value5.cfg" | grep -qxF 'Συνέχεια\;' ||
  fail "the Greek \";\" is not written as \"\\;\""
# A ";" in an English caption is still refused: the main files need none.
sed -i 's/^ask_cap0=Go on?$/ask_cap0=Go on;/' "$dir/src/windows/help.cfg"
if "$gen" "$dir/src" "$dir/out" 2>"$dir/err"; then fail "an English \";\" taken"; fi
echo "the rules name every fault of the sources and nothing once they are mended"
