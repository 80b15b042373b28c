#!/bin/sh
# Runs dorvak -L on every answer file of the project's whole-run fixtures
# (each folder under tests/app with a DORVAK.INP, each *.INP of the folders
# holding several, the example job) and keeps every file each run leaves,
# with its dates and times masked, in OUT/<case>/.  With two executables,
# runs both and lists the cases whose files differ.
#
#     sh scripts/whole-runs.sh OUT build/release/app/dorvak
#     sh scripts/whole-runs.sh OUT build/old/app/dorvak build/new/app/dorvak
#
# Each case starts in a fresh folder holding the example's data files, then
# its fixture folder's files on top; a case's answers become its DORVAK.INP.
# RUNS_JOBS runs go side by side (default: the number of cores).  The exit
# code is 0 when every file is the same (or with one executable), 1 otherwise.
set -u
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
if [ "${1:-}" = --case ]; then
    shift
    top=$(cd "$(dirname "$0")/.." && pwd)
    CASE_ONLY=1
fi
if [ -z "${CASE_ONLY:-}" ] && [ $# -lt 2 ]; then
    echo "usage: $0 OUT DORVAK [DORVAK_NEW]" >&2
    exit 64
fi
top=$(cd "$(dirname "$0")/.." && pwd)
abs() { case "$1" in /*) echo "$1" ;; *) echo "$(pwd)/$1" ;; esac; }
jobs=${RUNS_JOBS:-$(nproc)}

# The cases, one line each: name, fixture folder, answers file.
cases() {
    echo "example $top/examples $top/examples/DORVAK.INP"
    for inp in "$top"/tests/app/*/*.INP "$top"/tests/app/*.INP; do
        [ -f "$inp" ] || continue
        dir=$(dirname "$inp")
        base=$(basename "$inp" .INP)
        if [ "$dir" = "$top/tests/app" ]; then name=$base; else name=$(basename "$dir").$base; fi
        echo "$name $dir $inp"
    done
}

# run_case EXE DEST NAME FIXTURE ANSWERS
run_case() {
    exe=$1 dest=$2 name=$3 fixture=$4 answers=$5
    work=$dest/$name
    rm -rf "$work"
    mkdir -p "$work"
    for f in INFILE.DAT vessel.out vessel.4 vessel.9 vessel.kvt; do cp "$top/examples/$f" "$work/"; done
    find "$fixture" -maxdepth 1 -type f ! -name '*.INP' ! -name '*.md' -exec cp {} "$work/" \;
    cp "$answers" "$work/DORVAK.INP"
    ls "$work" > "$work/.inputs"
    (cd "$work" && timeout 900 "$exe" -L > stdout.txt 2> stderr.txt; echo "exit $?" > exit.txt)
    # Inputs are not results; dates, times and the banner's machine facts vary.
    while read -r f; do rm -f "$work/$f"; done < "$work/.inputs"
    rm -f "$work/.inputs"
    for f in "$work"/* "$work"/.[!.]*; do
        [ -f "$f" ] || continue
        case "$f" in *.bin|*.DA|*.da) continue ;; esac
        LC_ALL=C sed -i -E \
            -e 's/[0-9]{2}-(JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC)-[0-9]{4}/DD-MMM-YYYY/g' \
            -e 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/hh:mm:ss/g' -e 's/[0-9]{2}:[0-9]{2}/hh:mm/g' \
            -e 's/^( *(Program id   :|Release date :|Access time  :|User id      :|Account      :|Computer         :|Impl\. update     :|Operating system :|CPU id           :|Installation     :)).*$/\1 <fact>/' \
            "$f" 2>/dev/null || true
    done
}

if [ -n "${CASE_ONLY:-}" ]; then
    run_case "$@"
    exit 0
fi

run_all() {
    exe=$(abs "$1") dest=$2
    mkdir -p "$dest"
    cases | while read -r name fixture answers; do
        echo "$exe $dest $name $fixture $answers"
    done | xargs -P "$jobs" -L 1 sh "$self" --case
}

out=$1
mkdir -p "$out"
out=$(cd "$out" && pwd)

if [ $# -eq 2 ]; then
    run_all "$2" "$out/a"
    echo "runs: $(ls "$out/a" | wc -l) cases in $out/a"
    exit 0
fi
run_all "$2" "$out/a"
run_all "$3" "$out/b"
status=0
for d in "$out"/a/*; do
    name=$(basename "$d")
    if ! diff -r -q "$d" "$out/b/$name" > /dev/null 2>&1; then
        echo "differs: $name"
        diff -r -q "$d" "$out/b/$name" | sed 's/^/    /'
        status=1
    fi
done
echo "cases: $(ls "$out/a" | wc -l); files: $(find "$out/a" -type f | wc -l)"
[ $status -eq 0 ] && echo "every file the same"
exit $status
