#!/bin/sh
# Builds the program (release) and runs the example batch job in examples/.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh

BUILD=build/release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDORVAK_TESTS=OFF
cmake --build "$BUILD" -j "$(nproc)" --target dorvak
sh examples/run.sh "$PWD/$BUILD/app/dorvak"
