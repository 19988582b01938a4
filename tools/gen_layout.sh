#!/usr/bin/env bash
# Writes res/conf/1024x768.cfg, res/conf/720x576.cfg and the caption files
# res/string/gui_value<N>.cfg from their UTF-8 sources in tools/layout/ (see
# tools/layout/README.md). Run it after editing a source and commit both;
# the test LayoutFilesMatchTheirSources checks that the two agree.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"${CXX:-g++}" -std=c++20 -O1 -o "$out/gen_layout" tools/gen_layout.cpp
"$out/gen_layout" tools/layout res
echo "res/conf/1024x768.cfg, res/conf/720x576.cfg and res/string/gui_value*.cfg written"
