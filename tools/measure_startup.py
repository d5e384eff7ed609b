#!/usr/bin/env python3
"""Start-up time to a visible window and peak memory of pokoran, beside the bare
Qt Widgets window (bench/startup/bare_window.cpp: the floor any Qt program with
Japanese text pays) and, when installed, Debian's SpeedCrunch.

    python3 tools/measure_startup.py [build/bin/pokoran] [runs] [bare_window]

bare_window is built with -DPOKORAN_BUILD_BENCH=ON; without the third argument it
is looked for beside pokoran, then in build-bench/bin. Goal: pokoran within 1.05x
the bare window's time and 1.1x its peak memory.

Runs itself inside a fresh Xvfb server (xvfb-run). For each start the clock runs
from just before the program is launched until the X server reports that the
program has mapped its first top-level window (MapNotify on the root window, read
through Xlib with ctypes: no polling); half a second later the peak resident
memory (VmHWM) is read and the program is killed. The programs take turns, and
all get the same empty settings folders. pokoran is also timed on its own with
POKORAN_QUIT_AFTER_SHOW=1, which ends it after its first paint.

Needs xvfb and, for the comparison, speedcrunch (apt-get install -y xvfb speedcrunch).
"""
import ctypes
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong),
                ("window", ctypes.c_ulong), ("override_redirect", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", XMapEvent), ("pad", ctypes.c_long * 24)]


def open_display():
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    for _ in range(200):  # xvfb-run may start us before the server listens
        d = x.XOpenDisplay(None)
        if d:
            return x, d
        time.sleep(0.05)
    sys.exit("cannot open the X display")


def peak_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def one_start(x, d, argv, env):
    """Milliseconds to the first mapped top-level window, and peak kB."""
    root = x.XDefaultRootWindow(d)
    x.XSelectInput(d, root, SUBSTRUCTURE_NOTIFY_MASK)
    x.XFlush(d)
    while x.XPending(d):  # nothing left over from the last start
        x.XNextEvent(d, ctypes.byref(XEvent()))
    start = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ev = XEvent()
    mapped = None
    deadline = start + 20
    import select
    while mapped is None and time.monotonic() < deadline:
        if not x.XPending(d):
            select.select([x.XConnectionNumber(d)], [], [], 0.05)
            if proc.poll() is not None:
                break
            continue
        x.XNextEvent(d, ctypes.byref(ev))
        if ev.type == MAP_NOTIFY and not ev.xmap.override_redirect:
            mapped = time.monotonic()
    x.XSelectInput(d, root, 0)
    x.XFlush(d)
    if mapped is None:
        proc.kill()
        proc.wait()
        return None
    time.sleep(0.5)
    kb = peak_kb(proc.pid)
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    return (mapped - start) * 1000, kb


def measure(programs, env, runs, x, d):
    """Starts the programs in turn, run after run, so that load on the machine
    falls on all of them alike."""
    results = {name: ([], [], 0) for name, _ in programs}
    for _, argv in programs:
        one_start(x, d, argv, env)  # warm the caches
    for _ in range(runs):
        for name, argv in programs:
            times, peaks, failed = results[name]
            r = one_start(x, d, argv, env)
            if r is None:
                results[name] = (times, peaks, failed + 1)
                continue
            times.append(r[0])
            peaks.append(r[1])
    medians = {}
    for name, _ in programs:
        times, peaks, failed = results[name]
        if not times:
            print(f"{name:12} never showed a window")
            continue
        medians[name] = (statistics.median(times), statistics.median(peaks))
        print(f"{name:12} time to window: median {medians[name][0]:6.1f} ms "
              f"(min {min(times):.1f}, max {max(times):.1f}, {len(times)} runs); "
              f"peak RSS: median {medians[name][1]:.0f} kB"
              + (f"; {failed} start(s) failed, not counted" if failed else ""))
    if "bare window" in medians:
        floor_time, floor_kb = medians["bare window"]
        for name, (t, kb) in medians.items():
            if name != "bare window":
                print(f"{name:12} against the bare window: time {t / floor_time:.3f}x, "
                      f"peak memory {kb / floor_kb:.3f}x")


def self_timed(pokoran, env, runs):
    times, peaks = [], []
    for _ in range(runs):
        out = subprocess.run(["/usr/bin/time", "-f", "%e %M", pokoran],
                             env=dict(env, POKORAN_QUIT_AFTER_SHOW="1"),
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        e, m = out.stderr.strip().splitlines()[-1].split()
        times.append(float(e) * 1000)
        peaks.append(int(m))
    print(f"{'pokoran':12} start, first paint and exit: median {statistics.median(times):.0f} ms; "
          f"peak RSS: median {statistics.median(peaks):.0f} kB")


def bare_window(pokoran):
    if len(sys.argv) > 3:
        return os.path.abspath(sys.argv[3])
    for candidate in (os.path.join(os.path.dirname(pokoran), "bare_window"),
                      os.path.abspath("build-bench/bin/bare_window")):
        if os.access(candidate, os.X_OK):
            return candidate
    return None


def main():
    if "MEASURE_INSIDE_XVFB" not in os.environ:
        os.environ["MEASURE_INSIDE_XVFB"] = "1"
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24",
                               sys.executable, os.path.abspath(__file__)] + sys.argv[1:])
    pokoran = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/bin/pokoran")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    x, d = open_display()
    with tempfile.TemporaryDirectory() as scratch:
        env = dict(os.environ)
        for var in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            env[var] = os.path.join(scratch, var.lower())
            os.makedirs(env[var])
        programs = [("pokoran", [pokoran])]
        bare = bare_window(pokoran)
        if bare:
            programs.append(("bare window", [bare]))
        else:
            print("bare_window not found (configure with -DPOKORAN_BUILD_BENCH=ON): no floor")
        if shutil.which("speedcrunch"):
            programs.append(("speedcrunch", ["speedcrunch"]))
        else:
            print("speedcrunch is not installed: no comparison")
        measure(programs, env, runs, x, d)
        self_timed(pokoran, env, runs)


if __name__ == "__main__":
    main()
