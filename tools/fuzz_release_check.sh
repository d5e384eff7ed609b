#!/usr/bin/env bash
# Replays every input of the fuzz corpora (build-fuzz/corpus/TARGET and fuzz/corpus),
# and the graph target's regressions (fuzz/regressions/*graph*), in a Release
# build, each in a fresh process, and lists those over 1 s or 256 MB:
# the sanitizer build is several times slower and larger than the program, so its
# own limits only catch the worst. Run it on a quiet machine after a campaign.
#   bash tools/fuzz_release_check.sh [TARGET...]     (calculator engine eval graph)
set -euo pipefail
cd "$(dirname "$0")/.."
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(calculator engine eval graph)
cmake --preset fuzz-replay >/dev/null
cmake --build --preset fuzz-replay -j "$(nproc)" >/dev/null
out=build-fuzz-replay/check
mkdir -p "$out"
# The targets replay side by side, one process each: a few busy cores of many
# leave the timings as they are on a quiet machine.
pids=()
for target in "${targets[@]}"; do
    folders=(fuzz/corpus)
    [ -d "build-fuzz/corpus/fuzz_$target" ] && folders+=("build-fuzz/corpus/fuzz_$target")
    [ "$target" = graph ] && folders+=(fuzz/regressions/*graph*)
    "build-fuzz-replay/bin/replay_$target" "${folders[@]}" >"$out/$target.txt" &
    pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    wait "${pids[$i]}" || status=1
    echo "== $target"
    tail -n 3 "$out/$target.txt"
    over=$(awk '$3 == "ok" && ($1 > 1 || $2 > 256) || $3 == "FAILED"' "$out/$target.txt")
    if [ -n "$over" ]; then
        echo "over 1 s or 256 MB, or failed:"
        echo "$over"
        status=1
    fi
done
exit "$status"
