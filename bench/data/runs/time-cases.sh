#!/bin/sh
# Times every case of bench/data/runs (and the README example job) as whole
# runs of one or more dorvak executables, side by side: each case runs RUNS
# times with each executable in turn (A B A B ...), and the median user CPU
# seconds of each is printed, one line a case:
#     sh bench/data/runs/time-cases.sh OUT EXE [EXE ...]
# RUNS (default 5) counts the runs; CASES (default: all) names the cases.
# Pin it to the cores you keep free (taskset -c ...): the machine's load
# moves wall times far more than user times.
set -u
here=$(cd "$(dirname "$0")" && pwd)
out=$1
shift
runs=${RUNS:-5}
cases=${CASES:-"readme_job $(cd "$here" && ls -d */ | tr -d /)"}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
printf "%-32s" case
for exe in "$@"; do printf " %12s" "$(basename "$(dirname "$(dirname "$exe")")")"; done
echo
for c in $cases; do
    i=0
    for exe in "$@"; do
        i=$((i + 1))
        sh "$here/run-case.sh" "$exe" "$c" "$out/$i/$c" > /dev/null 2>&1
        : > "$out/$i/$c.times"
    done
    k=0
    while [ $k -lt "$runs" ]; do
        i=0
        for exe in "$@"; do
            i=$((i + 1))
            (cd "$out/$i/$c" && /usr/bin/time -f "%U" -a -o "$out/$i/$c.times" "$exe" -L > /dev/null 2>&1)
        done
        k=$((k + 1))
    done
    printf "%-32s" "$c"
    i=0
    for exe in "$@"; do
        i=$((i + 1))
        printf " %12s" "$(grep -v Command "$out/$i/$c.times" | median)"
    done
    echo
done
