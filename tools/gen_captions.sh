#!/usr/bin/env bash
# Writes the caption files of the languages beyond the first two
# (res/string/gui_value<index>.cfg) from their UTF-8 sources in
# tools/captions/, each in the charset of its language. Run it after editing a
# source; tests/config/caption_files_test.cpp checks that the two agree.
set -euo pipefail
cd "$(dirname "$0")/.."

# The charset of a caption index, as the language table gives it.
charset() {
  case "$1" in
    2|3) echo ISO-8859-5 ;;
    4|8|9|11) echo ISO-8859-2 ;;
    5) echo ISO-8859-7 ;;
    7) echo ISO-8859-9 ;;
    6|10|12|13|14|15) echo ISO-8859-1 ;;
    *) echo "no caption file for language index $1" >&2; exit 1 ;;
  esac
}

mkdir -p res/string
for src in tools/captions/gui_value*.cfg; do
  name=$(basename "$src")
  index=${name#gui_value}
  index=${index%.cfg}
  iconv -f UTF-8 -t "$(charset "$index")" "$src" > "res/string/$name.tmp"
  mv "res/string/$name.tmp" "res/string/$name"
  echo "res/string/$name ($(charset "$index"))"
done
