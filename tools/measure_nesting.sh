#!/usr/bin/env bash
# Time and peak memory of nkalo on texts nested 10^6 deep, one run per construct.
# Each must end with a numbered error within 1 s and under 256 MB.
#   bash tools/measure_nesting.sh [build/bin/nkalo] [depth]
set -euo pipefail
cd "$(dirname "$0")/.."
nkalo=$(realpath "${1:-build/bin/nkalo}")
depth=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name|before|open|middle|close|after
constructs=(
    "CAL||[CAL/|1|]|" "COM||[COM/|1|]|" "HIDE strReplace||[HIDE/strReplace/|a|/0/0/a/b]|"
    "GET||[GET/|1|]|" "SET||[SET/|1|]|" "MSG||[MSG/|1|]|" "GETWORD||[GETWORD/|1|]|"
    "FILE||[FILE/|1|]|" "RUN||[RUN/|1|]|" "HEX||[HEX/|1|]|" "SINSUU||[進数/|1|]|"
    "escape||[(/|1|]|" "unknown||[NOSUCH/|1|]|" "brackets||[|1|]|"
    "calls|[CAL/|SIN(|1|)|]" "calls in sums|[CAL/|ABS(1+|1|)|]" "groups|[CAL/|1+(|1|)|]"
    "unary minus|[CAL/|-(|1|)|]" "operator chain|[CAL/|1+|1||]"
)
fail=0
# measure NAME NEEDS_ERROR: runs nkalo on $work/in.nk and prints its line; it fails
# over 1 s, at 256 MB or more, or (NEEDS_ERROR yes) without a numbered error.
measure() {
    # Standard input: one line is one run, and no file size limit applies.
    /usr/bin/time -v -o "$work/time" "$nkalo" --error-numbers <"$work/in.nk" >/dev/null 2>"$work/err" || true
    secs=$(awk -F': ' '/Elapsed \(wall clock\)/ {n=split($2,t,":"); s=0; for(i=1;i<=n;i++) s=s*60+t[i]; print s}' "$work/time")
    kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")
    mb=$((kb / 1024))
    errs=$(tr ' ' '\n' <"$work/err" | grep -x -- '-\?[0-9]\+' | sort -un | tr "\n" " " || true)
    verdict=""
    if { [ "$2" = yes ] && [ -z "$errs" ]; } || awk "BEGIN {exit !($secs > 1.0)}" || [ "$mb" -ge 256 ]; then
        verdict="  FAIL"
        fail=1
    fi
    printf '%-18s %8s %10s  %s%s\n' "$1" "$secs" "$mb" "$errs" "$verdict"
}
printf '%-18s %8s %10s  %s\n' construct seconds "peak MB" errors
for c in "${constructs[@]}"; do
    IFS='|' read -r name before open middle close after <<<"$c"
    python3 - "$work/in.nk" "$depth" "$before" "$open" "$middle" "$close" "$after" <<'PY'
import sys
path, n, before, o, m, c, a = sys.argv[1], int(sys.argv[2]), *sys.argv[3:]
open(path, "w", encoding="utf-8").write(before + o * n + m + c * n + a)
PY
    measure "$name" yes
done

# Long texts: a store holding seed doubled n times, then used.
# name|seed|n|use
long=(
    "CAL of 2^23|x|23|[CAL/[GET/USR/1]]"
    "CAL of 2^21|x|21|[CAL/[GET/USR/1]]"
    "calls grown|SIN(1)|18|[CAL/[GET/USR/1]]"
    "calDbdCaluKakko|1+|22|[HIDE/calDbdCaluKakko/[GET/USR/1]]"
    "GETWORD|x|23|[GETWORD/[GET/USR/1]/2/3]"
    "CalFormat of 2^23|0|23|[SET/NKALO/CalFormat/[GET/USR/1]][CAL/1]"
    "failing calls|LOG(-1)*|17|[CAL/[GET/USR/1]1]"
    "store read back|x|22|[SET/USR/2/[GET/USR/1]][SET/USR/2/[GET/USR/1]][SET/USR/2/[GET/USR/1]][SET/USR/2/[GET/USR/1]][SET/USR/2/[GET/USR/1]][SET/USR/2/[GET/USR/1]][SET/USR/2/[GET/USR/1]]"
    "nested long scans|x|21|[COM/[GET/USR/1][COM/[GET/USR/1][COM/[GET/USR/1][COM/[GET/USR/1][COM/[GET/USR/1][COM/[GET/USR/1][COM/[GET/USR/1][COM/[GET/USR/1][COM/[GET/USR/1][COM/[GET/USR/1]]]]]]]]]]]"
)
for c in "${long[@]}"; do
    IFS='|' read -r name seed n use <<<"$c"
    python3 - "$work/in.nk" "$seed" "$n" "$use" <<'PY'
import sys
path, seed, n, use = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
open(path, "w", encoding="utf-8").write(
    "[SET/USR/1/" + seed + "]" + "[SET/USR/1/[GET/USR/1][GET/USR/1]]" * n + use)
PY
    measure "$name" no
done

# A file of 8 MiB of commands whose results are empty, run twenty times; RUN reads
# it by a name without a folder, so from the folder it is in.
cd "$work"
python3 - <<'PY'
unit = "[SET/USR/1/a]"
open("quiet.nk", "w").write(unit * ((8 * 1024 * 1024 - 64) // len(unit)))
open("in.nk", "w").write("[RUN/quiet.nk]" * 20)
PY
measure "file run 20 times" yes
exit $fail
