#!/usr/bin/env bash
# Installs what is missing, then runs the stages named on the command line,
# or all of them in this order:
#   asan  builds the tests, the program, the soak and the benchmarks (built,
#         not run) with AddressSanitizer and UndefinedBehaviorSanitizer (clang),
#         without optimisation, in build-test/ and runs the tests, a short
#         seeded soak among them;
#   tsan  builds the tests of threaded code with ThreadSanitizer in
#         build-tsan/ and runs them;
#   fuzz  builds the libFuzzer targets in build-fuzz/ and gives each a short
#         run over a copy of its seeds;
#   release builds the program as ./run.sh does (Release), with every
#         compiler warning an error, in build-release/ and runs the program
#         test there: started headless, it stops after its first frame and
#         must end with 0 and without a line about a fault; then builds the
#         copy of res/ of the checkout added to another project
#         (tests/embed/) in build-embed/.
# Each stage builds only what it runs, and everything it runs needs (the
# copies of res/ with their rendered fonts included), so that any stage runs
# alone on a fresh clone: ./test.sh tsan
#
# Each stage takes its programs from a list the CMake configuration writes
# (never from a generator's own output), and a stage that finds nothing to
# run fails the script. Every stage prints its time, and the script fails
# when a stage changed what git sees in the checkout.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
jobs="${SVT_JOBS:-$(nproc)}"  # SVT_JOBS: fewer build jobs on a shared machine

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

# What git sees of the checkout: nothing when this is no git checkout.
checkout_state() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git status --porcelain --untracked-files=all
    git diff --binary | sha1sum
  fi
}

# Configures a tree for Ninja, which keeps the cores busier than make does
# (a library's dependants compile while it links, and no process is started
# for each line of progress). A tree generated for another generator by an
# older script loses its cache and is generated again.
configure() {
  configure_from . "$@"
}

# The same for the project in the folder given first.
configure_from() {
  local source=$1 tree=$2
  shift 2
  if [ -f "$tree/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$tree/CMakeCache.txt"; then
    rm -rf "$tree/CMakeCache.txt" "$tree/CMakeFiles"
  fi
  cmake -G Ninja -S "$source" -B "$tree" "$@"
}

stage_asan() {
  # Tests and benchmarks share one sanitizer tree, so the library is
  # compiled once for both. Clang builds it, as it builds the fuzz tree: it
  # compiles a test file under the sanitizers in under half of GCC's time
  # (the library files in about the same), and the test files are most of
  # the tree. The Release stage keeps GCC, ./run.sh's compiler.
  configure build-test -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DSVT_SANITIZE=ON -DSVT_BENCH=ON
  cmake --build build-test -j"$jobs"
  [ -x build-test/bench/svtbench ] || fail "the benchmarks (build-test/bench/svtbench) were not built"
  echo "Benchmarks built: build-test/bench/svtbench (not run here)"
  (cd build-test && ctest --output-on-failure --no-tests=error --timeout 600 -j"$jobs")
}

stage_release() {
  # The tests are configured (the program test is theirs) but only the
  # program is built.
  configure build-release -DCMAKE_BUILD_TYPE=Release -DSVT_WERROR=ON -DSVT_BENCH=OFF
  cmake --build build-release -j"$jobs" --target guiapp
  (cd build-release && ctest --output-on-failure --no-tests=error -R '^Program\.StartsFromItsBuildTree$')
  check_embedded
}

# The checkout built as a part of another project (add_subdirectory), as an
# embedding project or a test harness builds it: tests/embed/ adds it, and
# the build must name nothing of its own (res/, cmake/, tools/, the header
# folders, the tests' files) from the parent's folder, and its `resources`
# target must write the copy of res/ with the rendered fonts into the
# checkout's own build folder. Cheap: configured, and only the charsets and
# the font renderer compiled.
check_embedded() {
  local tree=build-embed parent="$PWD/tests/embed" strays file
  mkdir -p "$tree"
  configure_from tests/embed "$tree" -DCMAKE_BUILD_TYPE=Release -DSVT_BENCH=OFF >"$tree/configure.log" 2>&1 ||
    { cat "$tree/configure.log"; fail "the checkout does not configure as a subdirectory"; }
  strays=$(find "$tree" \( -name build.ninja -o -name CTestTestfile.cmake \) -exec grep -oh "$parent/[^ :\$\"]*" {} + |
    grep -vx "$parent/CMakeLists.txt" | sort -u || true)
  [ -z "$strays" ] || fail "built as a subdirectory, the checkout names files of the parent project's folder:
$strays"
  cmake --build "$tree" -j"$jobs" --target resources
  for file in res/conf/1024x768.cfg res/conf/factory/720x576.cfg res/font/song-16x16-gb2312.bin bin; do
    [ -e "$tree/svtgui/$file" ] || fail "built as a subdirectory, the resources target did not make $tree/svtgui/$file"
  done
  echo "Built as a subdirectory: $tree/svtgui/res/ made"
}

stage_tsan() {
  # ThreadSanitizer: only the *_threads_tests programs. Clang builds it, as
  # it builds the asan tree, for its precompiled standard headers
  # (cmake/precompiled.cmake).
  configure build-tsan -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DSVT_TSAN=ON -DSVT_BENCH=OFF
  read_list build-tsan/threads_targets.txt "no *_threads_test.cpp found" >/dev/null
  # All of them at once: threads_tests depends on every one.
  cmake --build build-tsan -j"$jobs" --target threads_tests
  (cd build-tsan && TSAN_OPTIONS="halt_on_error=1" ctest --output-on-failure --no-tests=error --timeout 600 -j"$jobs")
}

# One fuzz target's run: a line of build-fuzz/fuzz_targets.tsv.
fuzz_one() {
  local cols target program work seeds artifacts log status runs
  IFS=$'\t' read -r -a cols <<<"$1"
  target=${cols[0]}
  program=${cols[1]}
  work=$(mktemp -d)
  for seeds in "${cols[@]:2}"; do cp -r "$seeds/." "$work/"; done
  artifacts="build-fuzz/artifacts/$target/"
  log="build-fuzz/logs/$target.log"
  mkdir -p "$artifacts"
  status=0
  "$program" -max_total_time="$fuzz_seconds" -timeout=10 -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$PWD/$artifacts" "$work" >"$log" 2>&1 || status=$?
  rm -rf "$work"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [ "$status" -ne 0 ] || [ "${runs:-0}" -eq 0 ]; then
    cat "$log"
    echo "test.sh: $target failed (status $status); inputs in $artifacts, log in $log" >&2
    return 1
  fi
  echo "Fuzzed $target for $fuzz_seconds s: $runs inputs, $(sed -n 's/^stat::average_exec_per_sec: *//p' "$log") a second"
}

# libFuzzer smoke run: every target for a bounded time over a copy of its
# seeds, as many at once as there are cores, so the run never writes into
# the repository. A finding prints the whole report and leaves its input in
# build-fuzz/artifacts/<target>/. Longer runs: see the README.
stage_fuzz() {
  CC=clang CXX=clang++ configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSVT_FUZZ=ON -DSVT_TESTS=OFF -DSVT_BENCH=OFF
  local list lines sources
  list=$(read_list build-fuzz/fuzz_targets.tsv "no tests/fuzz/*_fuzz.cpp found")
  mapfile -t lines <<<"$list"
  sources=(tests/fuzz/*_fuzz.cpp)
  [ "${#lines[@]}" -eq "${#sources[@]}" ] ||
    fail "build-fuzz/fuzz_targets.tsv lists ${#lines[@]} targets for ${#sources[@]} tests/fuzz/*_fuzz.cpp files"
  # Every target of the list at once: all_fuzz_targets depends on each.
  cmake --build build-fuzz -j"$jobs" --target all_fuzz_targets

  export fuzz_seconds="${SVT_FUZZ_SECONDS:-20}"
  export -f fuzz_one
  mkdir -p build-fuzz/logs
  echo "Fuzzing ${#lines[@]} targets for $fuzz_seconds s each, $jobs at a time"
  printf '%s\n' "${lines[@]}" | xargs -d '\n' -n 1 -P "$jobs" bash -c 'fuzz_one "$1"' fuzz ||
    fail "fuzz targets with findings (see above)"
}

stages=("$@")
if [ "${#stages[@]}" -eq 0 ]; then
  stages=(asan tsan release)
  [ "${SVT_SKIP_FUZZ:-0}" = 1 ] || stages+=(fuzz)
fi
for stage in "${stages[@]}"; do
  case "$stage" in
    asan | tsan | fuzz | release) ;;
    *) fail "unknown stage $stage (asan, tsan, fuzz, release)" ;;
  esac
done

# The processor time (user + system, whole seconds) of every process this
# script has waited for so far: on a shared machine a stage's wall time says
# little, its processor time what it costs. `times` runs in this shell (a
# command substitution would be a new process with no children yet).
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
# Sets cpu to that time.
cpu_seconds() {
  times >"$times_file"
  cpu=$(tail -n 1 "$times_file" | awk '{
    total = 0
    for (i = 1; i <= 2; i++) { split($i, t, "m"); total += t[1] * 60 + t[2] }
    printf "%d", total }')
}

times=()
for stage in "${stages[@]}"; do
  before=$(checkout_state)
  start=$SECONDS
  cpu_seconds
  cpu_start=$cpu
  echo "test.sh: stage $stage"
  "stage_$stage"
  cpu_seconds
  took="$((SECONDS - start)) s (processor $((cpu - cpu_start)) s)"
  times+=("$stage $took;")
  echo "test.sh: stage $stage took $took"
  [ "$(checkout_state)" = "$before" ] ||
    fail "stage $stage changed the checkout (git status): the program and the tests write only into their build trees"
done
echo "test.sh: stages: ${times[*]}"
