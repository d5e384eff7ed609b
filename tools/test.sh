#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once normally, once
# under AddressSanitizer + UndefinedBehaviorSanitizer, and in WebAssembly (the
# engine's suites under node, the page in headless Chromium).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# The layout of the sources first: it fails fast.
bash tools/format.sh --check

# The builds are CMakePresets.json's, with warnings as errors; the benchmarks are
# compiled (not run) so that they keep building.
cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

# The page: the engine's suites in WebAssembly under node, then the page itself
# in headless Chromium, against the native nkalo built above.
JOBS=$jobs bash tools/web.sh --build
ctest --preset web -j "$jobs"
NKALO_EXE=build/bin/nkalo node --test web/tests/

# A short run of every fuzz target (about a minute in all), with clang.
if command -v clang++ >/dev/null; then
    bash tools/fuzz.sh 20
else
    echo "note: clang++ not found; the fuzz targets were not run"
fi
