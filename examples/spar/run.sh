#!/bin/sh
# Runs one of the example spar's jobs: dorvak on the answers of
# examples/spar/<job>.INP (as DORVAK.INP), with the system input file
# SPAR.DAT and the spar's transfer functions (spar.4, spar.out), in a fresh
# directory examples/spar/out/<job>/; prints the listing and the report it
# wrote, and exits with dorvak's exit code.
#
#     sh examples/spar/run.sh build/app/dorvak restoring
#     sh examples/spar/run.sh build/app/dorvak equilibrium
#     sh examples/spar/run.sh build/app/dorvak tensions
set -u
if [ $# -lt 2 ]; then
    echo "usage: $0 <path of the dorvak executable> <restoring|equilibrium|tensions>" >&2
    exit 64
fi
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../example-run.sh"
example_executable "$1"
job=$2
if [ ! -f "$here/$job.INP" ]; then
    echo "$0: no answer file $here/$job.INP" >&2
    exit 64
fi

example_fresh_folder "$here/out/$job"
cp "$here/$job.INP" "$out/DORVAK.INP"
for f in SPAR.DAT spar.4 spar.out; do cp "$here/$f" "$out/"; done

example_run DORVAK.LIS REPORT.DAT
