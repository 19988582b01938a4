#!/usr/bin/env bash
# Runs the layer check over its fixture and expects it to fail, naming the
# include, the link and the build edge into the fixture's application, and
# nothing of the file that stands alone.
# Usage: check_names_edges.sh CHECK WS_DIR APP_DIR WS_LIB APP_LIB
set -u
check=$1
shift
out=$("$check" "$@" "SDL2|layer_fixture_app" 2>&1)
status=$?
echo "$out"
expect() {
  grep -qx "$1" <<<"$out" || { echo "missing: $1" >&2; exit 1; }
}
[ "$status" -eq 1 ] || { echo "the check ended with $status, not 1" >&2; exit 1; }
expect 'include: .*/ws/asks_the_app.cpp -> app_answer.h'
expect 'link: liblayer_fixture_ws.a needs AppAnswer() of liblayer_fixture_app.a'
expect 'build: the window-system library links layer_fixture_app'
if grep -q stands_alone <<<"$out"; then
  echo "an edge named for a file that needs nothing" >&2
  exit 1
fi
