#!/usr/bin/env bash
# Lays out every C++ source of the tree with .clang-format.
#   bash tools/format.sh          rewrites the files
#   bash tools/format.sh --check  changes nothing; fails, naming the files, if one is off
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
    clang-format --dry-run -Werror "${files[@]}"
else
    clang-format -i "${files[@]}"
fi
