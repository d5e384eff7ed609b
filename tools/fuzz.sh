#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each one.
#   bash tools/fuzz.sh [SECONDS_PER_TARGET] [JOBS]
# The test command runs it briefly (a long campaign is tools/fuzz_campaign.sh,
# which runs the targets at once in separate processes). New inputs go to build-fuzz/corpus/; a crash,
# leak, sanitizer report, slow (over 30 s: the sanitizers and the coverage make the
# build 5 to 30 times slower than Release; the slowest inputs found so far, in
# fuzz/regressions/, take 0.5 s in Release and 9 s here) or large (over 512 MB) input stops the run
# and is written to build-fuzz/findings/. Copied into fuzz/regressions/, the engine
# tests replay it in every build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
jobs=${2:-1}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}"
mkdir -p build-fuzz/findings
# A smaller quarantine of freed memory than ASan's 256 MB keeps a long campaign's
# resident size below the 512 MB bound while the corpus grows.
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=64 UBSAN_OPTIONS=print_stacktrace=1
parallel=()
[ "$jobs" -gt 1 ] && parallel=(-fork="$jobs")
for target in build-fuzz/bin/fuzz_*; do
    name=$(basename "$target")
    mkdir -p "build-fuzz/corpus/$name"
    echo "fuzzing $name for ${seconds}s"
    "$target" "build-fuzz/corpus/$name" fuzz/corpus -dict=fuzz/nkalo.dict -max_len=65536 \
        -timeout=30 -rss_limit_mb=512 -max_total_time="$seconds" "${parallel[@]}" \
        -artifact_prefix="build-fuzz/findings/$name-" -print_final_stats=1 2>"build-fuzz/$name.log" ||
        { tail -n 40 "build-fuzz/$name.log"; exit 1; }
    grep -h 'stat::number_of_executed_units\|^#[0-9]*.*DONE' "build-fuzz/$name.log" | sed "s/^/$name: /" || true
done
