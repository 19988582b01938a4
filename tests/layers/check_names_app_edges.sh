#!/usr/bin/env bash
# Runs the application's layer check over its fixture and expects it to
# fail, naming both includes and the link edge from the fixture's core into
# its screen, and nothing of the core file that stands alone.
# Usage: check_names_app_edges.sh CHECK APP_DIR OBJECTS
set -u
check=$1
out=$("$check" "$2" "state|engine|core" "$3" 2>&1)
status=$?
echo "$out"
expect() {
  grep -qx "$1" <<<"$out" || { echo "missing: $1" >&2; exit 1; }
}
[ "$status" -eq 1 ] || { echo "the check ended with $status, not 1" >&2; exit 1; }
expect 'include: core/asks_a_screen.cpp -> menus/menu_screen.h'
expect 'include: core/through_a_path.cpp -> menus/menu_screen.h'
expect 'link: core/asks_a_screen.cpp needs MenuScreen() of menus/menu_screen.cpp'
if grep -q stands_alone <<<"$out"; then
  echo "an edge named for a file that needs nothing" >&2
  exit 1
fi
