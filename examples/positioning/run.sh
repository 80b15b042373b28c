#!/bin/sh
# Runs the positioning example (docs/positioning.md): dorvak on the answers
# of examples/positioning/positioning.INP (as DORVAK.INP), with the system
# input file SYSTEM.DAT of this folder (the example's 12-line spread with
# line 1 broken, four thrusters under automatic thruster assistance) and the
# vessel data of the example batch job (examples/vessel.out, vessel.4,
# vessel.9, vessel.kvt), in a fresh directory examples/positioning/out/;
# prints the listing and the report, lists the plot files it wrote
# (dvk*.ps), and exits with dorvak's exit code.
#
#     sh examples/positioning/run.sh build/app/dorvak
set -u
if [ $# -lt 1 ]; then
    echo "usage: $0 <path of the dorvak executable>" >&2
    exit 64
fi
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../example-run.sh"
example_executable "$1"

example_fresh_folder "$here/out"
cp "$here/positioning.INP" "$out/DORVAK.INP"
cp "$here/SYSTEM.DAT" "$out/"
for f in vessel.out vessel.4 vessel.9 vessel.kvt; do cp "$here/../$f" "$out/"; done

example_run --plots DORVAK.LIS REPORT.DAT
