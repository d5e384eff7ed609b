#!/usr/bin/env bash
# A long fuzz campaign: every target at once, WORKERS independent processes each,
# until SECONDS have passed; a worker that stops at a finding starts again. One in
# LONG_EVERY workers of a target (the first, then every LONG_EVERY-th; 2 unless
# told) takes inputs up to 64 KB, the others up to 4 KB, which run several times
# faster. PRESET is fuzz (ASan + UBSan, the default) or fuzz-ubsan (UBSan alone:
# two to three times faster, but no check of memory errors or leaks, and the
# 256 MB bound per allocation does not apply, so the worker stops past 512 MB
# instead). Both share the corpus in build-fuzz/corpus. At the end it prints the
# executions per target and lists the findings (build-fuzz/findings/campaign-*).
#   bash tools/fuzz_campaign.sh SECONDS [WORKERS_PER_TARGET [PRESET [LONG_EVERY]]]
# Separate processes share the corpus folders and are faster than libFuzzer's own
# -fork mode. A worker stops at an input that asks for 256 MB at once; the sanitizer
# build's own memory grows far beyond the program's over a long run (its allocator
# keeps what was freed), so the whole worker is stopped only past 1 GB, and the
# time and memory of each input are measured in Release afterwards
# (tools/fuzz_release_check.sh). Never pause the workers (SIGSTOP): libFuzzer's
# timeout runs on the wall clock, so the unit that was running is reported as a
# timeout when they resume.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz_campaign.sh SECONDS [WORKERS_PER_TARGET [PRESET [LONG_EVERY]]]}
workers=${2:-2}
preset=${3:-fuzz}
long_every=${4:-2}
case $preset in
fuzz) limits="-rss_limit_mb=1024 -malloc_limit_mb=256" ;;
fuzz-ubsan) limits="-rss_limit_mb=512" ;;
*) echo "fuzz_campaign.sh: PRESET is fuzz or fuzz-ubsan" >&2 && exit 2 ;;
esac
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
bin=build-$preset/bin
logs=build-$preset/campaign-logs
rm -rf "$logs"
mkdir -p "$logs" build-fuzz/findings
# Allocation stacks four frames deep: recording thirty for every allocation took a
# tenth or more of the graph workers' time, and a finding replayed on its own
# shows them whole.
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=64:malloc_context_size=4
export UBSAN_OPTIONS=print_stacktrace=1
deadline=$(($(date +%s) + seconds))

worker() {  # target max_len id
    local target=$1 len=$2 id=$3 run=0 left
    while left=$((deadline - $(date +%s))) && [ "$left" -gt 0 ]; do
        run=$((run + 1))
        # shellcheck disable=SC2086 # the limits are several words
        "$bin/$target" "build-fuzz/corpus/$target" fuzz/corpus -dict=fuzz/nkalo.dict \
            -max_len="$len" -timeout=30 $limits \
            -max_total_time="$left" -reload=60 \
            -artifact_prefix="build-fuzz/findings/campaign-$target-" -print_final_stats=1 \
            >"$logs/$target-$id-$run.log" 2>&1 || true
    done
}

for exe in "$bin"/fuzz_*; do
    target=$(basename "$exe")
    mkdir -p "build-fuzz/corpus/$target"
    for i in $(seq "$workers"); do
        len=4096
        [ $(((i - 1) % long_every)) -eq 0 ] && len=65536
        worker "$target" "$len" "$i" &
    done
done
wait

for exe in "$bin"/fuzz_*; do
    target=$(basename "$exe")
    total=$(cat "$logs/$target"-*.log | sed -n 's/^stat::number_of_executed_units: *//p' |
        awk '{s += $1} END {print s + 0}')
    echo "$target: $total executions"
done
ls build-fuzz/findings/campaign-* 2>/dev/null || echo "no findings"
