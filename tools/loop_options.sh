# The options and checks the start's loops share (start_loop.sh,
# display_kill_loop.sh), sourced by them after their own defaults:
#   name     the script's name, for its lines
#   count    how many starts or runs (-n)
#   display  the X display, ":N" (-d)
#   needs    the X tools it needs beside Xvfb and taskset
# Sets from the options: count, display, loops (-l), cores (-c; every core
# by default) and ncores, limit (-t, default 30), program (-p, default
# build/bin/guiapp, made absolute) and bindir, its folder; -h (or an option
# it does not know) prints the script's own head comment and ends it.
loops=0
cores=""
limit=30
program=build/bin/guiapp
while getopts "n:d:l:c:t:p:h" opt; do
  case "$opt" in
    n) count=$OPTARG ;;
    d) display=$OPTARG ;;
    l) loops=$OPTARG ;;
    c) cores=$OPTARG ;;
    t) limit=$OPTARG ;;
    p) program=$OPTARG ;;
    *) sed -n '2,/^set -euo/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done
for tool in $needs Xvfb taskset; do
  command -v "$tool" >/dev/null || { echo "$name: $tool is missing (apt-get install x11-utils xvfb util-linux)" >&2; exit 2; }
done
command -v gdb >/dev/null || echo "$name: without gdb (apt-get install gdb) a program that hangs shows no stacks" >&2
[ -x "$program" ] || { echo "$name: no program at $program (./run.sh builds it)" >&2; exit 2; }
program=$(realpath "$program")
bindir=$(dirname "$program")
[ -d "$bindir/../res" ] || { echo "$name: no res/ beside $bindir" >&2; exit 2; }
[ -n "$cores" ] || cores="0-$(($(nproc) - 1))"
ncores=$(taskset -c "$cores" nproc)
