#!/bin/sh
# The example batch job: runs dorvak on the answers of examples/DORVAK.INP
# (with the system input file examples/INFILE.DAT and the vessel's
# hydrodynamic data examples/vessel.out, .4, .9) in a fresh directory
# examples/out/, prints the listing and the report it wrote, and exits with
# dorvak's exit code.
#
#     sh examples/run.sh build/app/dorvak
set -u
if [ $# -lt 1 ]; then
    echo "usage: $0 <path of the dorvak executable>" >&2
    exit 64
fi
here=$(cd "$(dirname "$0")" && pwd)
case "$1" in
    /*) dorvak=$1 ;;
    *) dorvak=$(pwd)/$1 ;;
esac
if [ ! -x "$dorvak" ]; then
    echo "$0: no executable dorvak at $dorvak" >&2
    exit 64
fi

out="$here/out"
rm -rf "$out"
mkdir -p "$out"
cp "$here/DORVAK.INP" "$out/"
# The system input file that the answers read.
if [ -f "$here/INFILE.DAT" ]; then cp "$here/INFILE.DAT" "$out/"; fi
# The vessel's hydrodynamic data (WAMIT output layout, made by vessel_data.py).
for f in vessel.out vessel.4 vessel.9 vessel.kvt; do
    if [ -f "$here/$f" ]; then cp "$here/$f" "$out/"; fi
done

cd "$out"
"$dorvak" -L
rc=$?

for f in DORVAK.LIS REPORT.DAT; do
    echo "==================== $f"
    if [ -f "$f" ]; then cat "$f"; else echo "(not written)"; fi
done
echo "==================== dorvak exit code: $rc"
exit $rc
