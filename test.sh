#!/usr/bin/env bash
# Installs what is missing, builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them; then builds the tests of threaded
# code with ThreadSanitizer and runs those.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
jobs="$(nproc)"

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DSVT_SANITIZE=ON -DSVT_BENCH=OFF
cmake --build build-test -j"$jobs"
(cd build-test && ctest --output-on-failure -j"$jobs")

# ThreadSanitizer: only the *_threads_tests programs.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DSVT_TSAN=ON -DSVT_BENCH=OFF
tsan_targets=$(cmake --build build-tsan --target help | sed -n 's/^\.\.\. \(.*_threads_tests\)$/\1/p')
if [ -n "$tsan_targets" ]; then
  # shellcheck disable=SC2086
  cmake --build build-tsan -j"$jobs" --target $tsan_targets
  (cd build-tsan && TSAN_OPTIONS="halt_on_error=1" ctest --output-on-failure -j"$jobs")
fi

# libFuzzer smoke run: every target for a bounded time over its seeds (a copy,
# so the run never writes into the repository). Longer runs: see the README.
if [ "${SVT_SKIP_FUZZ:-0}" != 1 ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSVT_FUZZ=ON -DSVT_TESTS=OFF -DSVT_BENCH=OFF
  fuzz_targets=$(cmake --build build-fuzz --target help | sed -n 's/^\.\.\. \(.*_fuzz\)$/\1/p')
  if [ -n "$fuzz_targets" ]; then
    # shellcheck disable=SC2086
    cmake --build build-fuzz -j"$jobs" --target $fuzz_targets
    for t in $fuzz_targets; do
      name=${t%_fuzz}
      work=$(mktemp -d)
      if [ -d "tests/fuzz/corpus/$name" ]; then cp -r "tests/fuzz/corpus/$name/." "$work/"; fi
      case "$name" in
        etc) cp res/conf/*.cfg "$work/" ;;
        bitmap) cp tests/fuzz/corpus/{bmp,gif,jpeg}/* "$work/" ;;
        ico) cp res/icon/*.ico "$work/" ;;
        cur) cp res/cursor/*.cur "$work/" ;;
      esac
      echo "Fuzzing $t for ${SVT_FUZZ_SECONDS:-20} s"
      ./build-fuzz/tests/"$t" -max_total_time="${SVT_FUZZ_SECONDS:-20}" -timeout=10 -close_fd_mask=3 \
        -print_final_stats=1 "$work" 2>&1 | tail -n 3
      rm -rf "$work"
    done
  fi
fi
