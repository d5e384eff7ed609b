#!/usr/bin/env python3
"""Log-log slopes of size-parameterised benchmarks: bench_X --benchmark_format=json | loglog_slope.py"""
import collections
import json
import math
import sys

runs = collections.defaultdict(list)
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("run_type") != "iteration" or "error_message" in b or "/" not in b["name"]:
        continue
    name, n = b["name"].rsplit("/", 1)
    if n.isdigit():
        runs[name].append((int(n), b["real_time"]))

for name, points in sorted(runs.items()):
    points.sort()
    xs = [math.log(n) for n, _ in points]
    ys = [math.log(t) for _, t in points]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
    shown = "  ".join(f"{n}:{t / 1000:.1f}us" for n, t in points)
    print(f"{name:24s} slope {slope:.2f}   {shown}")
