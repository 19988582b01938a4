#!/usr/bin/env bash
# The program on an X server that goes away under it: it must say so in a
# line that names the display and end with a status other than 0 (before,
# its exit hung for good behind the window system's threads).
#   display_lost_check.sh <program>
set -uo pipefail
program=$1
fail() {
  echo "display_lost_check: $*" >&2
  exit 1
}
n=$((500 + $$ % 20000))
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
work=$(mktemp -d)
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
env -u SDL_VIDEODRIVER -u SVTGUI_EXIT_AFTER_FIRST_FRAME DISPLAY=":$n" SVTGUI_DISPLAY_WAIT=60 \
  "$program" >"$work/out" 2>&1 &
pid=$!
cleanup() {
  kill -9 "$pid" "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The window up (only a failing run waits the whole budget).
for _ in $(seq 600); do
  DISPLAY=":$n" xwininfo -name SvtGUI 2>/dev/null | grep -q 'IsViewable' && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/out"; fail "the program ended before its window came up"; }
  sleep 0.1
done
DISPLAY=":$n" xwininfo -name SvtGUI 2>/dev/null | grep -q 'IsViewable' || { cat "$work/out"; fail "no window"; }
kill "$server"
wait "$server" 2>/dev/null
for _ in $(seq 600); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  cat "$work/out"
  fail "the program still runs 60 s after its display went away"
fi
status=0
wait "$pid" || status=$?
cat "$work/out"
[ "$status" -ne 0 ] || fail "the program ended with status 0"
grep -q "the connection to the display :$n is lost" "$work/out" || fail "no line naming the display :$n"
! grep -q "Sanitizer" "$work/out" || fail "a sanitizer's report"
echo "display_lost_check: ended with status $status and the line"
