#!/usr/bin/env bash
# The program started where no display answers (DISPLAY names one nobody
# serves, SDL_VIDEODRIVER unset), as `DISPLAY=:987 ./run.sh` starts it:
# within its wait it must end with a status other than 0 and a line that
# names the display and says how to run without one, and without a
# sanitizer's report. Before, it ran on for good with no window anywhere.
#   no_display_check.sh <program>
set -uo pipefail
program=$1
n=$((500 + $$ % 20000))
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
out=$(env -u SDL_VIDEODRIVER DISPLAY=":$n" SVTGUI_DISPLAY_WAIT=0.5 timeout 120 "$program" 2>&1)
status=$?
echo "$out"
fail() {
  echo "no_display_check: $*" >&2
  exit 1
}
[ "$status" -ne 124 ] || fail "the program was still running after 120 s"
[ "$status" -ne 0 ] || fail "the program ended with status 0"
grep -q "no display at :$n: the window cannot be shown; .*xvfb-run ./run.sh" <<<"$out" ||
  fail "no line naming the display :$n and xvfb-run"
! grep -q "Sanitizer" <<<"$out" || fail "a sanitizer's report"
echo "no_display_check: ended with status $status and the line"
