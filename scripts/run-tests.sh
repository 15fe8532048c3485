#!/usr/bin/env bash
# Builds and runs the whole test suite in the Check build (GCC, the
# libraries at -Og, every compiler warning an error).  On a machine of eight
# processors or more it then runs it a second time in a build with
# AddressSanitizer (leak check included) and UndefinedBehaviorSanitizer
# (Clang, unoptimised, the benchmarks compiled too).  On a smaller machine
# that second pass would take the run past half an hour; ZV_SANITIZE_PASS=1
# asks for it there, ZV_SANITIZE_PASS=0 leaves it out anywhere.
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

# The room left on the disk, before the builds and after them.
room() { echo "run-tests: $1: $(df -h --output=avail . | tail -1 | tr -d ' ') free on the disk"; }
room "before the builds"

sanitize=${ZV_SANITIZE_PASS:-auto}
if [ "$sanitize" = auto ]; then
  if [ "$jobs" -ge 8 ]; then sanitize=1; else sanitize=0; fi
fi
if [ "$sanitize" = 1 ]; then
  echo "run-tests: $jobs processors: the Check build, then the sanitizer build"
else
  echo "run-tests: $jobs processors: the Check build only (ZV_SANITIZE_PASS=1 adds the sanitizer build)"
fi

# The Check build has a folder of its own: build/ is the optimised build
# of build-and-run.sh, which the two would otherwise rebuild in turn.
cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=Check -DZV_WERROR=ON -DZV_BUILD_BENCH=OFF
step cmake --build build-check -j "$jobs"
if [ "$sanitize" != 1 ]; then
  ctest --test-dir build-check --output-on-failure -j "$jobs"
  exit
fi
step ctest --test-dir build-check --output-on-failure -j "$jobs"

# Clang builds the sanitizer build: unoptimised, it compiles in less than
# half of GCC's time, and its warnings are a second compiler's.  The
# benchmarks are compiled here only: the test run checks that they build,
# and they are run by hand from build-and-run.sh's optimised build.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON -DZV_BUILD_BENCH=ON -DZV_WERROR=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
step cmake --build build-sanitize -j "$jobs"
room "after the builds"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
