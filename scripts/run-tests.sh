#!/usr/bin/env bash
# Builds and runs the whole test suite: once as a normal build, once with
# AddressSanitizer (leak check included) and UndefinedBehaviorSanitizer.
# Both builds treat compiler warnings as errors.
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

# The room left on the disk, before the builds and after them: the two
# builds take about 7.5 GB.
room() { echo "run-tests: $1: $(df -h --output=avail . | tail -1 | tr -d ' ') free on the disk"; }
room "before the builds"

# The benchmarks are compiled in the sanitizer build only (Clang compiles
# them unoptimised in a fraction of GCC's optimising time): the test run
# checks that they build, and they are run by hand from build-and-run.sh's
# optimised build.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_WERROR=ON -DZV_BUILD_BENCH=OFF
step cmake --build build -j "$jobs"
step ctest --test-dir build --output-on-failure -j "$jobs"

if [ "${ZV_SKIP_SANITIZE:-0}" != 1 ]; then
  # Clang builds the sanitizer build: unoptimised, it compiles in less than
  # half of GCC's time, and its warnings are a second compiler's.
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON -DZV_BUILD_BENCH=ON -DZV_WERROR=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  step cmake --build build-sanitize -j "$jobs"
  room "after the builds"
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
fi
