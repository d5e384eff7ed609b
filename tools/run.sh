#!/usr/bin/env bash
# Installs what building and running need when it is missing, builds the programs
# (no tests) and starts the calculator. Arguments go on to it (pokoran --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh --run
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOKORAN_BUILD_TESTS=OFF >/dev/null
cmake --build build-run
if [ -x build-run/bin/pokoran ]; then
    exec build-run/bin/pokoran "$@"
fi
exec build-run/bin/nkalo "$@"
