# The part that the example scripts share (examples/run.sh and the run.sh of
# each example folder source it once they have checked their arguments).

# Sets dorvak to the executable named by $1, made absolute so that it still
# names it from the run's folder; exits 64 when there is none.
example_executable() {
    case "$1" in
        /*) dorvak=$1 ;;
        *) dorvak=$(pwd)/$1 ;;
    esac
    if [ ! -x "$dorvak" ]; then
        echo "$0: no executable dorvak at $dorvak" >&2
        exit 64
    fi
}

# Makes $1 a fresh, empty folder and sets out to it.
example_fresh_folder() {
    out=$1
    rm -rf "$out"
    mkdir -p "$out"
}

# Runs dorvak -L in $out, prints each file named (or that it was not
# written), lists the plot files it wrote (dvk*.ps) when the first argument
# is --plots, and exits with dorvak's exit code.
example_run() {
    plots=no
    if [ "${1:-}" = --plots ]; then
        plots=yes
        shift
    fi
    cd "$out" || exit 70
    "$dorvak" -L
    rc=$?
    for f in "$@"; do
        echo "==================== $f"
        if [ -f "$f" ]; then cat "$f"; else echo "(not written)"; fi
    done
    if [ $plots = yes ]; then
        echo "==================== plot files"
        ls dvk*.ps 2>/dev/null || echo "(none)"
    fi
    echo "==================== dorvak exit code: $rc"
    exit $rc
}
