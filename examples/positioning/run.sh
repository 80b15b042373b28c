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
cp "$here/positioning.INP" "$out/DORVAK.INP"
cp "$here/SYSTEM.DAT" "$out/"
for f in vessel.out vessel.4 vessel.9 vessel.kvt; do cp "$here/../$f" "$out/"; done

cd "$out"
"$dorvak" -L
rc=$?

for f in DORVAK.LIS REPORT.DAT; do
    echo "==================== $f"
    if [ -f "$f" ]; then cat "$f"; else echo "(not written)"; fi
done
echo "==================== plot files"
ls dvk*.ps 2>/dev/null || echo "(none)"
echo "==================== dorvak exit code: $rc"
exit $rc
