#!/usr/bin/env bash
# Installs what is missing, builds the tests (and the benchmarks, built but
# not run) with AddressSanitizer and UndefinedBehaviorSanitizer and runs the
# tests; runs the graphics and drawing tests again from a build without
# optimisation; then builds the tests of threaded code with ThreadSanitizer
# and runs those; then gives every libFuzzer target a short run over its
# seeds.
#
# Each stage takes its programs from a list the CMake configuration writes
# (never from a generator's own output), and a stage that finds nothing to
# run fails the script.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
jobs="$(nproc)"

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

fail() {
  echo "test.sh: $*" >&2
  exit 1
}

# The lines of a list file, without blank ones; fails when there are none.
read_list() {
  [ -f "$1" ] || fail "$1 was not written by the configuration"
  grep -v '^[[:space:]]*$' "$1" || fail "$1 lists nothing: $2"
}

# Tests and benchmarks share one sanitizer tree, so the library is compiled
# once for both.
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DSVT_SANITIZE=ON -DSVT_BENCH=ON
cmake --build build-test -j"$jobs"
[ -x build-test/bench/svtbench ] || fail "the benchmarks (build-test/bench/svtbench) were not built"
echo "Benchmarks built: build-test/bench/svtbench (not run here)"
(cd build-test && ctest --output-on-failure --no-tests=error -j"$jobs")

# The graphics and drawing tests once more without optimisation: at -O0
# nothing is inlined that is not forced to be, which is where a call across
# the boundary of the pixel loops' AVX2 clones shows (a vector argument
# passed in registers on one side and read from the stack on the other).
cmake -S . -B build-O0 -DCMAKE_BUILD_TYPE=Debug -DSVT_SANITIZE=ON -DSVT_SANITIZE_OPT=-O0 -DSVT_BENCH=OFF
cmake --build build-O0 -j"$jobs" --target graphics_tests drawing_tests
(cd build-O0 && ctest --output-on-failure --no-tests=error -j"$jobs" -L '^(graphics|drawing)$' \
  -E 'NOT_BUILT|HostWindowOnX')

# ThreadSanitizer: only the *_threads_tests programs.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DSVT_TSAN=ON -DSVT_BENCH=OFF
tsan_list=$(read_list build-tsan/threads_targets.txt "no *_threads_test.cpp found")
mapfile -t tsan_targets <<<"$tsan_list"
cmake --build build-tsan -j"$jobs" --target "${tsan_targets[@]}"
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1" ctest --output-on-failure --no-tests=error -j"$jobs")

# libFuzzer smoke run: every target for a bounded time over a copy of its
# seeds, so the run never writes into the repository. A finding prints the
# whole report and leaves its input in build-fuzz/artifacts/<target>/.
# Longer runs: see the README.
if [ "${SVT_SKIP_FUZZ:-0}" != 1 ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSVT_FUZZ=ON -DSVT_TESTS=OFF -DSVT_BENCH=OFF
  fuzz_list=$(read_list build-fuzz/fuzz_targets.tsv "no tests/fuzz/*_fuzz.cpp found")
  mapfile -t fuzz_lines <<<"$fuzz_list"
  sources=(tests/fuzz/*_fuzz.cpp)
  [ "${#fuzz_lines[@]}" -eq "${#sources[@]}" ] ||
    fail "build-fuzz/fuzz_targets.tsv lists ${#fuzz_lines[@]} targets for ${#sources[@]} tests/fuzz/*_fuzz.cpp files"
  fuzz_targets=()
  for line in "${fuzz_lines[@]}"; do fuzz_targets+=("${line%%$'\t'*}"); done
  cmake --build build-fuzz -j"$jobs" --target "${fuzz_targets[@]}"

  seconds="${SVT_FUZZ_SECONDS:-20}"
  mkdir -p build-fuzz/logs
  failed=()
  for line in "${fuzz_lines[@]}"; do
    IFS=$'\t' read -r -a cols <<<"$line"
    target=${cols[0]}
    program=${cols[1]}
    work=$(mktemp -d)
    for seeds in "${cols[@]:2}"; do cp -r "$seeds/." "$work/"; done
    artifacts="build-fuzz/artifacts/$target/"
    log="build-fuzz/logs/$target.log"
    mkdir -p "$artifacts"
    echo "Fuzzing $target for $seconds s"
    status=0
    "$program" -max_total_time="$seconds" -timeout=10 -close_fd_mask=3 -print_final_stats=1 \
      -artifact_prefix="$PWD/$artifacts" "$work" >"$log" 2>&1 || status=$?
    rm -rf "$work"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    if [ "$status" -ne 0 ] || [ "${runs:-0}" -eq 0 ]; then
      cat "$log"
      echo "test.sh: $target failed (status $status); inputs in $artifacts, log in $log" >&2
      failed+=("$target")
    else
      echo "  $runs inputs, $(sed -n 's/^stat::average_exec_per_sec: *//p' "$log") a second"
    fi
  done
  [ "${#failed[@]}" -eq 0 ] || fail "fuzz targets with findings: ${failed[*]}"
fi
