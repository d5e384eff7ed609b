#!/usr/bin/env bash
# Installs what is missing on Debian 12, only when missing.
#   bash tools/deps.sh          what building and testing need (the test command)
#   bash tools/deps.sh --run    what building and running the programs need (the run command)
#   bash tools/deps.sh --bench  the test set and muParser, which the evaluator benchmark compares against
#   bash tools/deps.sh --web    what building and serving the page needs (tools/web.sh)
set -euo pipefail

# Building and running: the compiler, the build tools, Qt and libedit, a Japanese
# face, Qt's Japanese texts and the desktop's opener.
packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libedit-dev libbsd-dev
          libpng-dev libfreetype-dev libfontconfig-dev   # nkalo --plot's PNG pictures
          libfast-float-dev libfmt-dev   # number texts, read and written (header-only, also in WebAssembly)
          fonts-noto-cjk qt6-translations-l10n xdg-utils)
if [ "${1:-}" != "--run" ]; then
    packages+=(libgtest-dev libgmock-dev locales
               clang libclang-rt-dev    # clang and libFuzzer: the test command's short fuzz runs
               clang-format             # the layout check
               libbenchmark-dev         # the benchmarks, which the test command compiles
               dpkg-dev man-db          # the Release build's hardening flags, the manual pages' check
               fonts-dejavu-core        # a Latin face the captions are tried under
               imagemagick libmagickcore-6.q16-6-extra librsvg2-bin   # two renderers the SVG pictures are drawn with (ImageMagick's SVG reader is in -extra)
               emscripten node-acorn      # the page: the engine in WebAssembly (tools/web.sh)
               chromium firefox-esr       # the page's tests, in both browsers headless
               # the program on a desktop of the tests' own: an X server, a window
               # manager, X's tools, the accessibility bus read as a screen reader
               # reads it, and qt6ct's desktop fonts and palettes
               xvfb openbox x11-utils xdotool dbus-daemon at-spi2-core python3-pyatspi qt6ct)
fi
[ "${1:-}" = "--bench" ] && packages+=(libmuparser-dev)
# The page's build compiles its WebAssembly suites with GoogleTest's sources.
[ "${1:-}" = "--web" ] && packages=(cmake ninja-build emscripten node-acorn libfast-float-dev libfmt-dev
                                    googletest)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# node runs the page's tests and emscripten's tools; a node of another origin
# (nodesource) is kept rather than replaced by Debian's.
command -v node >/dev/null || packages+=(nodejs)
# npm installs the page tests' packages from their lockfile (web/package-lock.json).
[ "${1:-}" = "--run" ] || [ "${1:-}" = "--web" ] || command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

[ "${1:-}" = "--run" ] || [ "${1:-}" = "--web" ] && exit 0
# Comma-decimal locales and the users' own, so the tests can show that results do not depend on them.
for loc in de_DE fr_FR ja_JP; do
    if ! locale -a 2>/dev/null | grep -qi "^${loc}\.utf-\?8$"; then
        as_root localedef -i "$loc" -f UTF-8 "$loc.UTF-8" || echo "note: could not make $loc.UTF-8"
    fi
done
