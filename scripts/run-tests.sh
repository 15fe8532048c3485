#!/usr/bin/env bash
# Builds and runs the whole test suite, every compiler warning an error.
#
# On a machine of eight processors or more, twice: in the optimised build
# (GCC, build/, as build-and-run.sh builds it), then in a build with
# AddressSanitizer (leak check included) and UndefinedBehaviorSanitizer
# (Clang, unoptimised, build-sanitize/, the benchmarks compiled too).
# On a smaller machine those two would take the run past an hour on two
# cores, so it runs once, in the Check build (Clang, unoptimised, every
# target's standard and Qt headers precompiled, build-check/), which
# compiles in a third of the optimised build's time.
# ZV_TEST_PASSES=check or ZV_TEST_PASSES=full chooses either anywhere.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# Allocation stacks of ten frames: deep enough to name the caller in a
# report, and the allocation-heavy tests run about a seventh faster than
# with the default thirty.
export ASAN_OPTIONS=abort_on_error=1:malloc_context_size=10:suppressions=$PWD/scripts/asan.supp
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Each step says how long it took (the whole run has to stay short on a
# machine of two cores); the last, ctest's, closes with its own total, so
# that ctest's summary stays the last lines of the run.
step() {
  local start=$SECONDS
  "$@"
  echo "run-tests: $* took $((SECONDS - start)) s"
}

# The room left on the disk, before the builds and after them: the Check
# build takes about 1 GB, the two builds of the full run about 7.5 GB.
room() { echo "run-tests: $1: $(df -h --output=avail . | tail -1 | tr -d ' ') free on the disk"; }
room "before the builds"

passes=${ZV_TEST_PASSES:-}
if [ -z "$passes" ]; then
  if [ "$jobs" -ge 8 ]; then passes=full; else passes=check; fi
fi
case "$passes" in
  check) echo "run-tests: $jobs processors: the Check build (ZV_TEST_PASSES=full: the optimised and sanitizer builds)" ;;
  full) echo "run-tests: $jobs processors: the optimised build, then the sanitizer build" ;;
  *) echo "run-tests: ZV_TEST_PASSES is check or full, not $passes" >&2; exit 2 ;;
esac

if [ "$passes" = check ]; then
  cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=Check -DZV_WERROR=ON -DZV_BUILD_BENCH=OFF \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  step cmake --build build-check -j "$jobs"
  room "after the build"
  ctest --test-dir build-check --output-on-failure -j "$jobs"
  exit
fi

# The benchmarks are compiled in the sanitizer build only (Clang compiles
# them unoptimised in a fraction of GCC's optimising time): the test run
# checks that they build, and they are run by hand from build-and-run.sh's
# optimised build.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_WERROR=ON -DZV_BUILD_BENCH=OFF
step cmake --build build -j "$jobs"
step ctest --test-dir build --output-on-failure -j "$jobs"

# Clang builds the sanitizer build: unoptimised, it compiles in less than
# half of GCC's time, and its warnings are a second compiler's.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON -DZV_BUILD_BENCH=ON -DZV_WERROR=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
step cmake --build build-sanitize -j "$jobs"
room "after the builds"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
