#!/bin/sh
# The example batch job: runs dorvak on the answers of examples/DORVAK.INP
# (with the system input file examples/INFILE.DAT and the vessel's
# hydrodynamic data examples/vessel.out, .4, .9) in a fresh directory
# examples/out/, prints the listing and the report it wrote, lists the plot
# files (dvk*.ps) it wrote, and exits with
# dorvak's exit code.
#
#     sh examples/run.sh build/app/dorvak
set -u
if [ $# -lt 1 ]; then
    echo "usage: $0 <path of the dorvak executable>" >&2
    exit 64
fi
here=$(cd "$(dirname "$0")" && pwd)
. "$here/example-run.sh"
example_executable "$1"

example_fresh_folder "$here/out"
cp "$here/DORVAK.INP" "$out/"
# The system input file that the answers read.
if [ -f "$here/INFILE.DAT" ]; then cp "$here/INFILE.DAT" "$out/"; fi
# The vessel's hydrodynamic data (WAMIT output layout, made by vessel_data.py).
for f in vessel.out vessel.4 vessel.9 vessel.kvt; do
    if [ -f "$here/$f" ]; then cp "$here/$f" "$out/"; fi
done

example_run --plots DORVAK.LIS REPORT.DAT
