#!/usr/bin/env bash
# The page: builds the engine and the windows' rules in WebAssembly with Debian's
# emscripten into build-web/site/ and serves that folder at http://127.0.0.1:8080.
#   bash tools/web.sh            installs what is missing, builds, serves (Ctrl-C stops)
#   bash tools/web.sh --build    installs what is missing and builds only
# PORT=8081 serves on another port.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh --web
jobs=${JOBS:-$(nproc)}
cmake --preset web
cmake --build --preset web -j "$jobs"
[ "${1:-}" = "--build" ] && exit 0
exec node web/serve.mjs build-web/site "${PORT:-8080}"
