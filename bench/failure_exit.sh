#!/bin/sh
# A benchmark that fails makes the benchmark program fail: the plain-file
# benchmark, given a TMPDIR that does not exist, cannot open its file.  The
# program must end with exit code 1 and name the benchmark on standard error.
#     sh failure_exit.sh <dorvak_bench>
set -u
err=$(TMPDIR=/nonexistent/dorvak_bench_dir "$1" --benchmark_filter='^BM_PlainWrite/256' \
      --benchmark_min_time=0.000001 2>&1 >/dev/null)
rc=$?
printf '%s\n' "$err"
if [ "$rc" -ne 1 ]; then
    echo "failure_exit.sh: exit code $rc, expected 1" >&2
    exit 1
fi
case "$err" in
    *"dorvak_bench: FAILED BM_PlainWrite/256"*) exit 0 ;;
    *) echo "failure_exit.sh: the failed benchmark is not named" >&2; exit 1 ;;
esac
