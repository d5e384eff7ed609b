#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, only when missing.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev
          qt6-base-dev libgl-dev libedit-dev libbsd-dev fonts-noto-cjk qt6-translations-l10n xdg-utils locales
          clang libclang-rt-dev   # clang and libFuzzer: the test command's short fuzz runs
          clang-format            # the layout check
          libbenchmark-dev        # the benchmarks, which the test command compiles
          emscripten node-acorn   # the page: the engine in WebAssembly (tools/web.sh)
          chromium)               # the page's tests, in headless Chromium
[ "${1:-}" = "--bench" ] && packages+=(libmuparser-dev)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# node runs the page's tests and emscripten's tools; a node of another origin
# (nodesource) is kept rather than replaced by Debian's.
command -v node >/dev/null || packages+=(nodejs)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Comma-decimal locales and the users' own, so the tests can show that results do not depend on them.
for loc in de_DE fr_FR ja_JP; do
    if ! locale -a 2>/dev/null | grep -qi "^${loc}\.utf-\?8$"; then
        as_root localedef -i "$loc" -f UTF-8 "$loc.UTF-8" || echo "note: could not make $loc.UTF-8"
    fi
done
