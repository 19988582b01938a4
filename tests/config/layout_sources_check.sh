#!/usr/bin/env bash
# The committed layout and caption files must be what tools/gen_layout writes
# from tools/layout/ today: writes them again into a scratch folder and
# compares, file by file, and fails on a caption file without a source, on
# a language whose source leaves a caption to English, on two controls of a
# window that a language names alike where English tells them apart, and on
# a caption a language writes as English does where the others translate it.
# Usage: layout_sources_check.sh <gen_layout> <scratch folder> <source tree>
set -euo pipefail
gen=$1 out=$2 top=$3
rm -rf "$out"
status=0
"$gen" "$top/tools/layout" "$out" 2>"$out.err" || { cat "$out.err"; exit 1; }
if [ -s "$out.err" ]; then
  head -n 20 "$out.err"
  echo "$(wc -l <"$out.err") captions have no translation in tools/layout/languages/ or read alike (above)"
  status=1
fi
for f in "$out"/conf/*.cfg "$out"/string/*.cfg; do
  rel=${f#"$out"/}
  cmp -s "$f" "$top/res/$rel" || { echo "res/$rel differs from its sources: run tools/gen_layout.sh"; status=1; }
done
for f in "$top"/res/string/*.cfg; do
  [ -f "$out/string/${f##*/}" ] || { echo "res/string/${f##*/} has no source in tools/layout/languages/"; status=1; }
done
exit $status
