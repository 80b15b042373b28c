#!/bin/sh
# Runs one timing case of bench/data/runs (or the README example job, case
# "readme_job") with the dorvak executable EXE in the fresh folder WORK:
#     sh bench/data/runs/run-case.sh EXE CASE WORK
# The case's files are copied there (with the example vessel's data files)
# and dorvak -L runs on its answers; the exit code is dorvak's.
set -u
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
exe=$1 case=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
for f in INFILE.DAT DORVAK.INP vessel.out vessel.4 vessel.9 vessel.kvt; do cp "$top/examples/$f" "$work/"; done
if [ "$case" != readme_job ]; then cp "$here/$case/INFILE.DAT" "$here/$case/DORVAK.INP" "$work/"; fi
cd "$work" && exec "$exe" -L > stdout.txt 2> stderr.txt
