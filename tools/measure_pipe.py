#!/usr/bin/env python3
"""CPU per expression of nkalo in pipe mode, beside bc -l and qalc, net of start-up.

    python3 tools/measure_pipe.py [build/bin/nkalo] [runs] [repeat]

A fixed mix of 2,000 typical expressions (arithmetic, powers, sine, cosine,
logarithm, square root, a 60-character mixed line), each written in the program's
own syntax, one per line, fed on standard input (qalc: -t -defaults -f FILE). Each
program runs once with all lines and once with none; the difference of their
user + system CPU time (from wait4), divided by the number of expressions, is the
cost of one expression. nkalo and bc get the mix `repeat` times over in one input
(default 20): 2,000 lines of nkalo take about 20 ms, near the resolution of the
kernel's CPU accounting. The runs take turns; medians are printed, with the ratios.

Needs bc and qalc for the comparison (apt-get install -y bc qalc).
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

COUNT = 2000


def expressions():
    rows = []
    for i in range(COUNT):
        a = 1 + (i % 97) / 8
        b = 0.1 + (i % 13) / 10
        k = i % 8
        if k == 0:
            rows.append((f"{a}+2*{b}-3/4", f"{a}+2*{b}-3/4", f"{a}+2*{b}-3/4"))
        elif k == 1:
            rows.append((f"{a}^3", f"{a}^3", f"{a}^3"))
        elif k == 2:
            rows.append((f"SIN({b})", f"s({b})", f"sin({b})"))
        elif k == 3:
            rows.append((f"COS({b})", f"c({b})", f"cos({b})"))
        elif k == 4:
            rows.append((f"LOG({a})", f"l({a})", f"ln({a})"))
        elif k == 5:
            rows.append((f"SQR({a})", f"sqrt({a})", f"sqrt({a})"))
        elif k == 6:
            rows.append((f"({a}+2.25)*(3-{b})/4", f"({a}+2.25)*(3-{b})/4", f"({a}+2.25)*(3-{b})/4"))
        else:
            rows.append((f"SQR({a})*SIN({b})+LOG(5)*3.75-2^8/(1+COS(0.7))+123.456*7.89",
                         f"sqrt({a})*s({b})+l(5)*3.75-2^8/(1+c(0.7))+123.456*7.89",
                         f"sqrt({a})*sin({b})+ln(5)*3.75-2^8/(1+cos(0.7))+123.456*7.89"))
    return rows


def cpu(argv, stdin_text):
    with tempfile.TemporaryFile() as inp:
        inp.write(stdin_text.encode())
        inp.seek(0)
        p = subprocess.Popen(argv, stdin=inp, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
        if os.waitstatus_to_exitcode(status) not in (0, 1):
            sys.exit(f"{argv[0]} failed")
        return usage.ru_utime + usage.ru_stime


def main():
    nkalo = sys.argv[1] if len(sys.argv) > 1 else "build/bin/nkalo"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    repeat = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    rows = expressions()
    texts = {
        "nkalo": "".join(f"[CAL/{n}]\n" for n, _, _ in rows) * repeat,
        "bc -l": "".join(f"{b}\n" for _, b, _ in rows) * repeat,
    }
    tmp = tempfile.mkdtemp()
    qfile = os.path.join(tmp, "q.txt")
    empty = os.path.join(tmp, "empty.txt")
    with open(qfile, "w") as f:
        f.write("".join(f"{q}\n" for _, _, q in rows))
    open(empty, "w").close()
    programs = {"nkalo": ([nkalo], texts["nkalo"]), "bc -l": (["bc", "-l"], texts["bc -l"])}
    have_qalc = shutil.which("qalc") is not None
    if have_qalc:
        programs["qalc"] = None
    per = {name: [] for name in programs}
    for _ in range(runs):
        for name in programs:
            if name == "qalc":
                full = cpu(["qalc", "-t", "-defaults", "-f", qfile], "")
                base = cpu(["qalc", "-t", "-defaults", "-f", empty], "")
                count = COUNT
            else:
                argv, text = programs[name]
                full = cpu(argv, text)
                base = cpu(argv, "")
                count = COUNT * repeat
            per[name].append((full - base) / count * 1e6)
    med = {name: statistics.median(v) for name, v in per.items()}
    for name, v in med.items():
        print(f"{name:8s} {v:8.2f} µs CPU per expression (runs: {', '.join(f'{x:.2f}' for x in per[name])})")
    for other in med:
        if other != "nkalo":
            print(f"{other} / nkalo: {med[other] / med['nkalo']:.1f}x")


if __name__ == "__main__":
    main()
