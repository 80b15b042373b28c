#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
# Idempotent: with everything present it changes nothing and needs no network.
set -eu

PACKAGES="g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev liblapack-dev gfortran hershey-fonts-data"
# The screen and printer devices, and their tests under Xvfb and a private print service.
PACKAGES="$PACKAGES libx11-dev libcairo2-dev libcups2-dev fonts-liberation xvfb xdotool cups poppler-utils"
# The plot-file driver tests open their files in the real readers.
PACKAGES="$PACKAGES ghostscript librsvg2-bin libxml2-utils hp2xx"
# The short fuzzing run of the readers (scripts/fuzz.sh): clang with libFuzzer.
PACKAGES="$PACKAGES clang libfuzzer-14-dev libclang-rt-14-dev"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: run as root to install:$missing" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  # shellcheck disable=SC2086
  apt-get install -y --no-install-recommends $missing
fi
