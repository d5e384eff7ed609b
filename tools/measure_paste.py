#!/usr/bin/env python3
"""CPU time of the interactive nkalo for one pasted line, by the paste's size.

    python3 tools/measure_paste.py [build/bin/nkalo] [megabytes...]

nkalo runs on a pseudo-terminal of its own (its history in a temporary folder).
A line of "[COM/xxx…]1+2" of the given size is pasted as a terminal emulator
writes a paste: in pieces of 4 KiB with a short pause between them, once with
the bracketed-paste marks and once without. The figure is nkalo's own user +
system CPU time (from wait4) from the start to its exit after the answer, so
neither the pauses nor this script count. The last column is each time over
the first size's.
"""
import os
import pty
import select
import sys
import tempfile
import time

PIECE = 4096
PAUSE = 0.0005


def paste_cpu(program, size, marked, state):
    text = b"[COM/" + b"x" * (size - 10) + b"]1+2"
    data = (b"\x1b[200~" + text + b"\x1b[201~\r") if marked else text + b"\r"
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(XDG_STATE_HOME=state, TERM="xterm", LC_ALL="C.UTF-8")
        os.execv(program, [program])
    shown = b""
    while not shown.endswith(b"nkalo> "):
        shown += os.read(fd, 4096)
    sent, shown, answered = 0, b"", False
    deadline = time.time() + 900
    while not answered and time.time() < deadline:
        readable, writable, _ = select.select([fd], [fd] if sent < len(data) else [], [], 0.1)
        if readable:
            shown = (shown + os.read(fd, 1 << 20))[-1000:]
            answered = b"=  3" in shown and shown.endswith(b"nkalo> ")
        if writable:
            sent += os.write(fd, data[sent:sent + PIECE])
            time.sleep(PAUSE)
    os.write(fd, b"exit\r")
    _, _, usage = os.wait4(pid, 0)
    os.close(fd)
    if not answered:
        sys.exit("no answer for a paste of %d bytes" % size)
    return usage.ru_utime + usage.ru_stime


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build/bin/nkalo"
    sizes = [int(float(a) * 1000000) for a in sys.argv[2:]] or [1000000, 8000000]
    with tempfile.TemporaryDirectory() as state:
        for marked in (True, False):
            first = None
            for size in sizes:
                cpu = paste_cpu(program, size, marked, state)
                first = first or cpu
                print("%-8s %6.1f MB  %7.3f s  %5.1fx" %
                      ("marked" if marked else "unmarked", size / 1e6, cpu, cpu / first))


if __name__ == "__main__":
    main()
