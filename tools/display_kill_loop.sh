#!/usr/bin/env bash
# Starts the program many times, each time on an X server of its own that
# is killed at another moment of the start, from before the program's first
# connection to after its first frame, and counts the runs that did not end
# as they must: with status 1 and the program's line naming the display
# ("the connection to the display :N is lost", or, when the server was gone
# before the first connection, "no display at :N"), no abort, no core file,
# nothing left running. A benchmark of the start's ends, not a test: run it
# by hand, on a quiet machine or with load beside it (-l).
#
# First three starts with no kill measure how long the program takes from
# its launch to its first frame and the stop after it
# (SVTGUI_EXIT_AFTER_FIRST_FRAME=1); the kills are then spread from the
# launch to half again the longest of them, more densely early on (the n-th
# of N at (n/N)^2 of the span: a quarter of the runs in its first
# sixteenth, where the start meets its display), alternately SIGTERM and
# SIGKILL. Each run starts a fresh Xvfb, waits until it answers, starts the
# program as ./run.sh does (from its bin/, over the tree's res/), kills the
# Xvfb once the run's delay has passed since the program's launch, and
# waits for the program (-t seconds at most; one that runs on is shown
# with every thread's stack, with gdb, and killed). The program waits
# SVTGUI_DISPLAY_WAIT=1 s for a display that never answered.
#
#   tools/display_kill_loop.sh [-n runs] [-d display] [-l loops] [-c cores]
#                              [-t seconds] [-p program]
#
#   -n  how many runs (default 200)
#   -d  the X display, ":N" (default :94); nothing may serve it
#   -l  busy loops per core beside the runs (default 0)
#   -c  the cores (a taskset list) the Xvfb, the program and the busy loops
#       share (default: every core); -c 2,3 -l 2 is a two-core machine with
#       two busy loops a core
#   -t  how long a program may take to end once its display is killed
#       (default 30)
#   -p  the program (default build/bin/guiapp, which ./run.sh builds)
#
# Prints one line a run that failed, then a summary:
#   runs 200 (kills 0 to 412 ms after the launch; a start to its first frame
#   and stop 275 ms), ended as they must 200, failed 0 (by a signal 0, other
#   0, ran on 0): no display 31, lost in the start 102, lost with the window
#   up 67
# ("by a signal": an abort or a crash; "ran on": still running -t seconds
# after its display went)
# and ends with status 1 when a run failed.
set -euo pipefail
cd "$(dirname "$0")/.."

name=display_kill_loop
count=200
display=:94
needs=xdpyinfo
. tools/loop_options.sh
runs=$count
number=${display#:}
if xdpyinfo -display "$display" >/dev/null 2>&1; then
  echo "display_kill_loop: $display is served already: name a display nobody uses (-d)" >&2
  exit 2
fi

xvfb_pid=""
pid=""
load_pids=()
work=$(mktemp -d)
finish() {
  for p in "${load_pids[@]}" $pid $xvfb_pid; do kill -9 "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# A fresh Xvfb on the display, answering; the lock and socket a killed one
# left are its own to clear.
start_xvfb() {
  rm -f "/tmp/.X$number-lock" "/tmp/.X11-unix/X$number"
  taskset -c "$cores" Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    xdpyinfo -display "$display" >/dev/null 2>&1 && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  cat "$work/xvfb.log" >&2
  echo "display_kill_loop: Xvfb $display did not start" >&2
  exit 2
}

stop_xvfb() {
  kill "-$1" "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

launch() {
  (cd "$bindir" && exec env -u SDL_VIDEODRIVER DISPLAY="$display" SVTGUI_DISPLAY_WAIT=1 "$@" \
    taskset -c "$cores" "$program") >"$work/run.log" 2>&1 &
  pid=$!
}

for _ in $(seq $((loops * ncores))); do
  taskset -c "$cores" bash -c 'while :; do :; done' &
  load_pids+=($!)
done

# The start's length: three starts that end on their own at the first frame.
first_frame=0
for _ in 1 2 3; do
  start_xvfb
  begin=$(now_ms)
  launch SVTGUI_EXIT_AFTER_FIRST_FRAME=1
  status=0
  wait "$pid" || status=$?
  took=$(($(now_ms) - begin))
  pid=""
  stop_xvfb TERM
  if [ "$status" -ne 0 ] || ! grep -q 'First frame on the window' "$work/run.log"; then
    sed 's/^/  | /' "$work/run.log"
    echo "display_kill_loop: a start without a kill did not reach its first frame (status $status)" >&2
    exit 2
  fi
  [ "$took" -le "$first_frame" ] || first_frame=$took
done
span=$((first_frame * 3 / 2))

good=0
signalled=0
other=0
ran_on=0
no_display=0
in_start=0
window_up=0
for i in $(seq "$runs"); do
  # Denser early on, where the start meets its display: a quarter of the
  # runs within the first sixteenth of the span.
  delay=$(((i - 1) * (i - 1) * span / (runs > 1 ? (runs - 1) * (runs - 1) : 1)))
  signal=$([ $((i % 2)) -eq 1 ] && echo TERM || echo KILL)
  start_xvfb
  begin=$(now_ms)
  launch
  left=$((delay - $(now_ms) + begin))
  [ "$left" -le 0 ] || sleep "$(printf '%d.%03d' $((left / 1000)) $((left % 1000)))"
  stop_xvfb "$signal"
  status=""
  deadline=$(($(now_ms) + limit * 1000))
  while kill -0 "$pid" 2>/dev/null && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.02; done
  if kill -0 "$pid" 2>/dev/null; then
    ran_on=$((ran_on + 1))
    echo "run $i (SIG$signal at $delay ms): the program runs on ${limit} s after its display went:"
    if command -v gdb >/dev/null; then
      gdb -batch -p "$pid" -ex 'thread apply all bt' 2>/dev/null | grep -E '^(Thread|#)' || true
    fi
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    sed 's/^/  | /' "$work/run.log"
    pid=""
    continue
  fi
  status=0
  wait "$pid" || status=$?
  pid=""
  line=""
  if grep -q "ZORERA: the connection to the display $display is lost: the window cannot be shown" "$work/run.log"; then
    line=in_start
  elif grep -q "ZORERA: the connection to the display $display is lost: the window is gone" "$work/run.log"; then
    line=window_up
  elif grep -q "ZORERA: no display at $display:" "$work/run.log"; then
    line=no_display
  fi
  fault=""
  grep -qE 'terminate called|Sanitizer|XIO|X connection to' "$work/run.log" && fault=yes
  if [ "$status" -eq 1 ] && [ -n "$line" ] && [ -z "$fault" ]; then
    good=$((good + 1))
    case "$line" in
      no_display) no_display=$((no_display + 1)) ;;
      in_start) in_start=$((in_start + 1)) ;;
      window_up) window_up=$((window_up + 1)) ;;
    esac
  else
    if [ "$status" -ge 128 ]; then signalled=$((signalled + 1)); else other=$((other + 1)); fi
    echo "run $i (SIG$signal at $delay ms): status $status${line:+, line $line}${fault:+, the words of a fault}:"
    sed 's/^/  | /' "$work/run.log"
  fi
done
printf 'runs %d (kills 0 to %d ms after the launch; a start to its first frame and stop %d ms), ended as they must %d, failed %d (by a signal %d, other %d, ran on %d): no display %d, lost in the start %d, lost with the window up %d\n' \
  "$runs" "$span" "$first_frame" "$good" $((runs - good)) "$signalled" "$other" "$ran_on" "$no_display" "$in_start" "$window_up"
[ "$good" -eq "$runs" ]
