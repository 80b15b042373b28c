#!/bin/sh
# Builds the libFuzzer harnesses of fuzz/ with clang (AddressSanitizer,
# UndefinedBehaviorSanitizer, array index checks; build dir build/fuzz) and
# runs each for SECONDS (default 60) on a copy of its seed corpus, with its
# dictionary.  New crash inputs are left in build/fuzz/findings/<name>; keep
# them in fuzz/findings/<name> once the reader is mended, so the replay test
# runs them ever after.  Without clang or libFuzzer it says so and exits 0.
# FUZZ_JOBS (default 3) is the number of compilers of the build and of
# harnesses that run side by side.
#   scripts/fuzz.sh [SECONDS] [HARNESS...]
set -eu
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
[ $# -gt 0 ] && shift
HARNESSES=${*:-"fio sysinp reaenv rasciin macro keys settings dafiles ifile wamit kveto wamforces zvf rwfmzvf rwdczvf rmaszvf rmakvt rwckvt rwfmkvt"}
JOBS=${FUZZ_JOBS:-3}

CLANGXX=$(command -v clang++ || command -v clang++-14 || true)
if [ -z "$CLANGXX" ]; then
    echo "fuzz: skipped: clang++ is not installed"
    exit 0
fi
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
        "$CLANGXX" -x c++ -fsanitize=fuzzer - -o /tmp/fuzz-probe.$$ 2>/dev/null; then
    echo "fuzz: skipped: $CLANGXX cannot link -fsanitize=fuzzer (libFuzzer missing)"
    exit 0
fi
rm -f /tmp/fuzz-probe.$$

BUILD=build/fuzz
LAUNCHER=""
command -v ccache >/dev/null && LAUNCHER="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
# Line tables (-gline-tables-only) are all the stack traces of a finding
# need, and compile faster than full debugging information.  The libraries
# compile sixteen sources to a unit, as in the test build (DORVAK_UNITY_TESTS).
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$CLANGXX" $LAUNCHER \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
      -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DDORVAK_BOUNDS_CHECK=ON -DDORVAK_TESTS=OFF -DDORVAK_FUZZ=ON -DDORVAK_UNITY_TESTS=ON >/dev/null
targets=""
for h in $HARNESSES; do targets="$targets fuzz_$h"; done
cmake --build "$BUILD" -j "$JOBS" --target $targets

# The harnesses write their input files into a scratch folder for every
# run: in memory (/dev/shm) they run about ten times as fast as on disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# JOBS harnesses run at a time, each a single process on a core of its own,
# so that every one still has its SECONDS of a whole core.
run_one() {
    h=$1
    work="$BUILD/corpus/$h"
    # absolute: the harnesses work in a scratch folder of their own
    found="$PWD/$BUILD/findings/$h"
    mkdir -p "$work" "$found"
    cp -n fuzz/corpus/"$h"/* "$work"/ 2>/dev/null || true
    dict=""
    [ -f fuzz/dict/"$h".dict ] && dict="-dict=fuzz/dict/$h.dict"
    if "$BUILD/fuzz/fuzz_$h" $dict -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=4096 \
            -max_len=16384 -artifact_prefix="$found/" -print_final_stats=1 "$work" \
            >"$BUILD/$h.log" 2>&1; then
        echo 0 >"$BUILD/$h.status"
    else
        echo 1 >"$BUILD/$h.status"
    fi
}
status=0
set -- $HARNESSES
while [ $# -gt 0 ]; do
    batch=""
    while [ $# -gt 0 ] && [ "$(echo $batch | wc -w)" -lt "$JOBS" ]; do
        batch="$batch $1"
        shift
    done
    for h in $batch; do
        echo "fuzz: $h for ${SECONDS_EACH}s"
        rm -f "$BUILD/$h.status"
        run_one "$h" &
    done
    wait
    for h in $batch; do
        if [ "$(cat "$BUILD/$h.status" 2>/dev/null)" != 0 ]; then
            echo "fuzz: $h FOUND A FAULT: see $BUILD/$h.log and $PWD/$BUILD/findings/$h/"
            status=1
        fi
        grep -E '^#[0-9]+ *DONE|stat::number_of_executed_units|cov:' "$BUILD/$h.log" | tail -2
    done
done
exit $status
