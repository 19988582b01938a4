#!/usr/bin/env bash
# Line coverage of the application in the soak runs CI makes: configures a
# coverage tree of its own (gcc --coverage, no sanitizer, default
# build-cov/), builds the soak, runs the soak tests as CTest registers them
# (ctest -R '^Soak\.') and prints, for each folder of gui/guiapp/, the lines
# run over the lines gcov counts in its .cpp files.
#
#   tools/soak_coverage.sh [tree] [ctest regex]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
tree=${1:-build-cov}
tests=${2:-^Soak\\.}

cmake -S "$src" -B "$tree" -DCMAKE_BUILD_TYPE=Debug -DSVT_BENCH=OFF -DSVT_SHARED=ON \
  -DCMAKE_CXX_FLAGS=--coverage -DCMAKE_C_FLAGS=--coverage \
  -DCMAKE_EXE_LINKER_FLAGS=--coverage -DCMAKE_SHARED_LINKER_FLAGS=--coverage >/dev/null
cmake --build "$tree" -j"${JOBS:-$(nproc)}" --target svtsoak
objects="$tree/gui/guiapp/CMakeFiles/guicore.dir"
find "$objects" -name '*.gcda' -delete
(cd "$tree" && SDL_VIDEODRIVER=dummy ctest -R "$tests" --output-on-failure --timeout 1800)

# gcov prints "File '<source>'" then "Lines executed:<p>% of <n>" per file;
# a file without counts (never run) reads as 0 % of its lines. It runs where the library was compiled, so that it finds the sources,
# once per object (run over many at once it mixes their counts), and only
# the line of the object's own source counts.
(cd "$objects/../.." && find CMakeFiles/guicore.dir -name '*.gcno' | sort | while read -r gcno; do
  source=${gcno#CMakeFiles/guicore.dir/}
  gcov -n "$gcno" 2>/dev/null | grep -A1 -F "/gui/guiapp/${source%.gcno}'" | tail -n 1 |
    sed "s|^|${source%%/*} |"
done) |
  awk '{ split($3, pct, ":"); sub(/%/, "", pct[2])
         lines[$1] += $5; run[$1] += pct[2] * $5 / 100; all += $5; allRun += pct[2] * $5 / 100 }
    END {
      for (f in lines) printf "%-10s %5.1f %% of %5d lines\n", f, 100 * run[f] / lines[f], lines[f]
      printf "%-10s %5.1f %% of %5d lines\n", "all", 100 * allRun / all, all
    }' | sort
