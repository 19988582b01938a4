#!/usr/bin/env bash
# Starts the program many times in a row on one X display and counts the
# starts whose window did not come up, as a user who starts it and waits
# for its window would see them. A benchmark of the start, not a test: run
# it by hand, on a quiet machine or with load beside it (-l).
#
# Each start runs the program as ./run.sh does (from its bin/ folder, over
# the build tree's res/), waits until its window "SvtGUI" is viewable on
# the display (or the limit passes, or the program ends), then ends it with
# SIGTERM and waits for it. The display is left to reset between starts,
# as an X server does when its last client goes: the next start meets
# that. A start whose window did not come up prints what the program wrote
# and every thread's stack (with gdb, when it is installed) before it is
# ended.
#
#   tools/start_loop.sh [-n starts] [-d display] [-l loops] [-c cores]
#                       [-t seconds] [-p program]
#
#   -n  how many starts (default 100)
#   -d  the X display, ":N" (default :93); an Xvfb is started there for
#       the run when none answers, and stopped at the end
#   -l  busy loops per core beside the starts (default 0)
#   -c  the cores (a taskset list) that the Xvfb started here, the program
#       and the busy loops share (default: every core); -c 0,1 -l 2 is a
#       two-core machine with two busy loops a core
#   -t  how long a window may take to come up (default 30)
#   -p  the program (default build/bin/guiapp, which ./run.sh builds)
#
# Prints one line a start that failed, then a summary:
#   starts 200, windows up 200, not up 0, slowest 1.84 s, display waited for 3
# (the last: starts whose display did not answer at first and was waited
# for)
# and ends with status 1 when a window did not come up.
set -euo pipefail
cd "$(dirname "$0")/.."

name=start_loop
count=100
display=:93
needs="xwininfo xdpyinfo"
. tools/loop_options.sh
starts=$count

xvfb_pid=""
load_pids=()
work=$(mktemp -d)
finish() {
  for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

if ! xdpyinfo -display "$display" >/dev/null 2>&1; then
  # taskset runs the command in its own process: $! is the Xvfb's.
  taskset -c "$cores" Xvfb "$display" -screen 0 1024x768x24 >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    xdpyinfo -display "$display" >/dev/null 2>&1 && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; echo "start_loop: Xvfb $display did not start" >&2; exit 2; }
    sleep 0.1
  done
fi

for _ in $(seq $((loops * ncores))); do
  taskset -c "$cores" bash -c 'while :; do :; done' &
  load_pids+=($!)
done

# Whether the window is viewable on the display now.
window_up() {
  xwininfo -display "$display" -name SvtGUI 2>/dev/null | grep -q 'Map State: IsViewable'
}

up=0
down=0
waited=0
slowest=0
for i in $(seq "$starts"); do
  log="$work/start.log"
  begin=$(date +%s%N)
  (cd "$bindir" && exec env DISPLAY="$display" taskset -c "$cores" "$program") >"$log" 2>&1 &
  pid=$!
  deadline=$((begin + limit * 1000000000))
  shown=0
  while :; do
    if window_up; then shown=1; break; fi
    kill -0 "$pid" 2>/dev/null || break
    [ "$(date +%s%N)" -lt "$deadline" ] || break
    sleep 0.02
  done
  took=$((($(date +%s%N) - begin) / 1000000))
  # The display did not answer its first connection (an X server resetting
  # as the start before left drops one made meanwhile): the start waited.
  ! grep -q 'does not answer' "$log" || waited=$((waited + 1))
  if [ "$shown" = 1 ]; then
    up=$((up + 1))
    [ "$took" -le "$slowest" ] || slowest=$took
  else
    down=$((down + 1))
    if kill -0 "$pid" 2>/dev/null; then
      echo "start $i: no window after ${limit} s; the program runs on:"
      if command -v gdb >/dev/null; then
        gdb -batch -p "$pid" -ex 'thread apply all bt' 2>/dev/null | grep -E '^(Thread|#)' || true
      fi
    else
      status=0
      wait "$pid" || status=$?
      echo "start $i: no window; the program ended with status $status after $took ms"
    fi
    sed 's/^/  | /' "$log"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
printf 'starts %d, windows up %d, not up %d, slowest %d.%02d s, display waited for %d\n' "$starts" "$up" \
  "$down" $((slowest / 1000)) $((slowest % 1000 / 10)) "$waited"
[ "$down" -eq 0 ]
