#!/usr/bin/env bash
# Runs a layer check over its fixture and expects it to fail, naming every
# edge that EXPECTED lists (one pattern a line, matched against a whole line
# of the check's output) and nothing of the fixture's file that stands alone.
# Usage: check_names_edges.sh EXPECTED CHECK ARGS...
set -u
expected=$1
shift
out=$("$@" 2>&1)
status=$?
echo "$out"
[ "$status" -eq 1 ] || { echo "the check ended with $status, not 1" >&2; exit 1; }
while IFS= read -r edge; do
  [ -n "$edge" ] || continue
  grep -qx "$edge" <<<"$out" || { echo "missing: $edge" >&2; exit 1; }
done <"$expected"
if grep -q stands_alone <<<"$out"; then
  echo "an edge named for a file that needs nothing" >&2
  exit 1
fi
