#!/bin/sh
# Builds everything with AddressSanitizer, UndefinedBehaviorSanitizer and
# array index checks, and runs every test.  The benchmarks are built with
# them, and the tests run each of them once (the test benchmarks_run_once),
# so that a benchmark that fails fails the run.  The test sources compile
# sixteen to a translation unit, the sources of the libraries and of the tests
# alike (DORVAK_UNITY_TESTS; tests/unity_alone.cmake), the cases of each
# GoogleTest suite run in one process (DORVAK_TESTS_BY_SUITE: a sanitized
# process costs a third of a second to start and to leak-check at its exit),
# and the slow tests start first (tests/slow_tests.cmake).
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh

BUILD=build/test
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DDORVAK_SANITIZE=ON -DDORVAK_BOUNDS_CHECK=ON -DDORVAK_TESTS=ON -DDORVAK_BENCHMARKS=ON \
      -DDORVAK_UNITY_TESTS=ON -DDORVAK_TESTS_BY_SUITE=ON
cmake --build "$BUILD" -j "$(nproc)"
# The test build traps on undefined behaviour (CMakeLists.txt): handle_sigill
# lets AddressSanitizer print the trap's stack, with file and line.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:handle_sigill=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$BUILD" && ctest --output-on-failure -j "$(nproc)")
# Every reader meets the fuzzer briefly (10 s each, on top of the replay of
# its seeds and past findings among the tests; skipped with a printed reason
# when clang or libFuzzer is missing, or DORVAK_CI_FUZZ=0).  Longer runs are
# for scripts/fuzz.sh by hand.
if [ "${DORVAK_CI_FUZZ:-1}" != 0 ]; then
  FUZZ_JOBS="$(nproc)" sh scripts/fuzz.sh 10
else
  echo "fuzz: skipped: DORVAK_CI_FUZZ=0"
fi
