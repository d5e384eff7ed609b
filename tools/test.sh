#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once normally, once
# under AddressSanitizer + UndefinedBehaviorSanitizer and once in WebAssembly (the
# engine's suites under node, the page in headless Chromium and Firefox), then a short run of
# each fuzz target. The summary comes last; the status is 0 when all passed.
#   JOBS=N bash tools/test.sh   at most N compile jobs and tests at once (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=${JOBS:-$(nproc)}
export JOBS=$jobs QT_QPA_PLATFORM=offscreen

# The layout of the sources first: it fails fast.
bash tools/format.sh --check

summary=()
failed=0
# One preset's tests; ctest's closing lines (the count, the failures, the time) are kept.
run_tests() {
    local preset=$1 folder=$2
    ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$folder/ctest.log" || failed=1
    summary+=("$preset: $(sed -n '/tests passed, /,$p' "$folder/ctest.log" | sed '/^$/d')")
}

# The builds are CMakePresets.json's, with warnings as errors; the benchmarks are
# compiled (not run) so that they keep building.
build_and_test() {
    local preset=$1 folder=$2
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    run_tests "$preset" "$folder"
}
build_and_test ci build
build_and_test asan build-asan

# The page: the engine's and the window rules' suites in WebAssembly under node,
# then the page itself in headless Chromium and Firefox, set beside the nkalo built above.
bash tools/web.sh --build
run_tests web build-web
# The page tests' packages, as the lockfile pins them.
npm ci --prefix web --no-audit --no-fund --loglevel=error
# The page in both browsers, headless: Chromium over its DevTools protocol,
# Firefox ESR over WebDriver BiDi.
for browser in chromium firefox; do
    page="page in $browser: "
    log=build-web/page-tests-$browser.log
    if ! POKORAN_BROWSER=$browser NKALO_EXE=build/bin/nkalo node --test web/tests/ 2>&1 | tee "$log"; then
        failed=1
        page+="a test failed (its report is above): "
    fi
    summary+=("$page$(grep -E '^# (pass|fail) ' "$log" | tr '\n' ' ')")
done

# A short run of every fuzz target (about a minute in all), with clang.
if command -v clang++ >/dev/null; then
    if bash tools/fuzz.sh 20; then
        summary+=("fuzz: every target ran 20 s without a finding")
    else
        failed=1
        summary+=("fuzz: a finding, in build-fuzz/findings/ (its log is above)")
    fi
else
    summary+=("fuzz: not run, clang++ is not installed")
fi

echo
echo "==== summary ===="
printf '%s\n' "${summary[@]}"
exit "$failed"
