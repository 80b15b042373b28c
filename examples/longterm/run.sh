#!/bin/sh
# Runs the example long-term simulation: dorvak on the answers of
# examples/longterm/longterm.INP (as DORVAK.INP), or of another answer file
# of this folder named as the second argument (equilibrium.INP: the vessel
# moved to its equilibrium in every sea state), with the environment file
# ENV.DAT of this folder and the mooring system and vessel data of the
# example batch job (examples/INFILE.DAT, vessel.out, vessel.4, vessel.9,
# vessel.kvt), in a fresh directory examples/longterm/out/; prints the
# response file, its identification file, the listing and the report, and
# exits with dorvak's exit code (0: the environment file was read to its end).
#
#     sh examples/longterm/run.sh build/app/dorvak
#     sh examples/longterm/run.sh build/app/dorvak equilibrium.INP
set -u
if [ $# -lt 1 ]; then
    echo "usage: $0 <path of the dorvak executable> [answer file of examples/longterm/]" >&2
    exit 64
fi
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../example-run.sh"
example_executable "$1"

example_fresh_folder "$here/out"
answers=${2:-longterm.INP}
if [ ! -f "$here/$answers" ]; then
    echo "$0: no answer file $here/$answers" >&2
    exit 64
fi
cp "$here/$answers" "$out/DORVAK.INP"
cp "$here/ENV.DAT" "$out/"
for f in INFILE.DAT vessel.out vessel.4 vessel.9 vessel.kvt; do cp "$here/../$f" "$out/"; done

example_run RES.DAT ID_RES.DAT DORVAK.LIS REPORT.DAT
