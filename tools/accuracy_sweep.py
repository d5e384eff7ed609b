#!/usr/bin/env python3
"""Every function against a 50-digit reference, after the 15-digit display rule.

    python3 tools/accuracy_sweep.py [--nkalo build/bin/nkalo] [--count 3000] [--seed 1]
                                    [--show 5] [--function NAME]...

Runs "[CAL/NAME(argument)]" through nkalo, one run per line, with the plain
number format, and compares each shown value with the usual definition computed
by mpmath (Debian: python3-mpmath) at the double the argument text reads as,
rounded to 15 significant digits. Reports per function the values checked, how
many are one unit off in the 15th digit, how many more than one, and how many
errors stand where a finite value exists (or values where none does). An angle
in degrees is checked against the function at the exact angle, and a right
angle (a multiple of 90 degrees) must give exactly 0 or ±1, or error 27 at a
pole. A value below the normal doubles must lie within one and a half of the
smallest double's steps (and a unit of its 15th digit) of the reference. Exit status 1 when any value is more
than one unit off or any error or value is where it should not be.
"""
import argparse
import math
import random
import re
import subprocess
import sys
from decimal import Decimal, ROUND_HALF_EVEN, getcontext

try:
    import mpmath as mp
except ImportError:
    sys.exit("accuracy_sweep.py needs mpmath: apt-get install python3-mpmath")

mp.mp.dps = 50
getcontext().prec = 80

DBL_MAX = sys.float_info.max
DBL_MIN = sys.float_info.min
TINY = 2.0**-1074  # the smallest double, the step below the normal ones
TAX_RATE = 8


class NoValue(Exception):
    """The usual definition has no real value at this argument."""


def need(cond):
    if not cond:
        raise NoValue


def m(x):
    return mp.mpf(x)


def sec(x):
    c = mp.cos(x)
    need(c != 0)
    return 1 / c


# name -> reference on an mpf argument (raises NoValue outside the domain)
REFERENCES = {
    "ABS": lambda x: abs(x),
    "ATN": mp.atan,
    "COS": mp.cos,
    "EXP": mp.exp,
    "FIX": lambda x: mp.floor(x) if x >= 0 else mp.ceil(x),
    "INT": mp.floor,
    "LOG": lambda x: (need(x > 0), mp.log(x))[1],
    "SGN": mp.sign,
    "SIN": mp.sin,
    "SQR": lambda x: (need(x >= 0), mp.sqrt(x))[1],
    "TAN": mp.tan,
    "SEC": sec,
    "COSEC": lambda x: (need(x != 0), 1 / mp.sin(x))[1],
    "COTAN": lambda x: (need(x != 0), 1 / mp.tan(x))[1],
    "ARCSIN": lambda x: (need(abs(x) <= 1), mp.asin(x))[1],
    "ARCCOS": lambda x: (need(abs(x) <= 1), mp.acos(x))[1],
    "ARCSEC": lambda x: (need(abs(x) >= 1), mp.acos(1 / x))[1],
    "ARCCOSEC": lambda x: (need(abs(x) >= 1), mp.asin(1 / x))[1],
    # pi/2 - atan(x), on (0, pi), without mpmath's own cancellation for a large x
    "ARCCOTAN": lambda x: mp.acot(x) if x > 0 else mp.pi + mp.acot(x) if x < 0 else mp.pi / 2,
    "HSIN": mp.sinh,
    "HCOS": mp.cosh,
    "HTAN": mp.tanh,
    "HSEC": mp.sech,
    "HCOSEC": lambda x: (need(x != 0), mp.csch(x))[1],
    "HCOTAN": lambda x: (need(x != 0), mp.coth(x))[1],
    "HARCSIN": mp.asinh,
    "HARCCOS": lambda x: (need(x >= 1), mp.acosh(x))[1],
    "HARCTAN": lambda x: (need(abs(x) < 1), mp.atanh(x))[1],
    "HARCSEC": lambda x: (need(0 < x <= 1), mp.acosh(1 / x))[1],
    "HARCCOSEC": lambda x: (need(x != 0), mp.asinh(1 / x))[1],
    "HARCCOTAN": lambda x: (need(abs(x) > 1), mp.atanh(1 / x))[1],
    "TAX": lambda x: x * TAX_RATE / 100,
    "TAXIN": lambda x: x * (100 + TAX_RATE) / 100,
    "TAXRM": lambda x: x * 100 / (100 + TAX_RATE),
}
TRIG = {"SIN", "COS", "TAN", "SEC", "COSEC", "COTAN"}
# values at 0, 90, 180 and 270 degrees; None is a pole
RIGHT_ANGLES = {
    "SIN": (0, 1, 0, -1),
    "COS": (1, 0, -1, 0),
    "TAN": (0, None, 0, None),
    "SEC": (1, None, -1, None),
    "COSEC": (None, 1, None, -1),
    "COTAN": (None, 0, None, 0),
}


def positional(x):
    """A text the evaluator reads as exactly the double x (no exponent: the
    character check refuses "E")."""
    d = Decimal(repr(x))
    t = format(d, "f")
    return t


def log_uniform(rng, lo, hi):
    return 10 ** rng.uniform(lo, hi)


def arguments(name, rng, count):
    """(text, double) pairs: the regions that matter for the function."""
    xs = []

    def add(x):
        if x == 0 or 1e-300 < abs(x) < 1e298:
            xs.append((positional(x), x))

    n = count
    for _ in range(n // 3):  # everywhere, both signs
        add(rng.choice((-1, 1)) * log_uniform(rng, -20, 20))
    for _ in range(n // 6):  # ordinary sizes
        add(rng.uniform(-10, 10))
    for _ in range(n // 12):  # tiny and huge
        add(rng.choice((-1, 1)) * log_uniform(rng, -300, -20))
        add(rng.choice((-1, 1)) * log_uniform(rng, 20, 297))
    for _ in range(n // 6):  # near the ends of the domains: ±1, 0
        s = rng.choice((-1, 1))
        add(s * (1 + rng.choice((-1, 1)) * log_uniform(rng, -16, -1)))
        add(s * log_uniform(rng, -17, -1))
    if name in ("HSIN", "HCOS", "HTAN", "HSEC", "HCOSEC", "HCOTAN", "EXP"):
        for _ in range(n // 6):  # where exp overflows and underflows
            add(rng.choice((-1, 1)) * rng.uniform(690, 760))
    if name.startswith("TAX"):
        for _ in range(n // 3):  # amounts in yen and with cents
            add(float(rng.randrange(1, 10**9)))
            add(rng.randrange(1, 10**9) / 100)
    return xs


def degree_arguments(rng, count):
    """Angles in degrees as the user writes them: many at right angles, many
    near half and whole turns, whole and with decimals. (text, exact degrees)."""
    out = []
    for k in range(-8, 9):
        out.append(Decimal(90 * k))
    for _ in range(count // 4):
        out.append(Decimal(90 * rng.randrange(-10**6, 10**6)))
    for _ in range(count // 4):
        out.append(Decimal(rng.randrange(-100000, 100000)))
    for _ in range(count // 4):  # a few decimals off a right angle
        places = rng.randrange(1, 7)
        off = Decimal(rng.randrange(-10**places, 10**places)).scaleb(-places)
        out.append(90 * rng.randrange(-40, 40) + off)
    for _ in range(count // 4):
        out.append(Decimal(rng.randrange(-10**9, 10**9)).scaleb(-rng.randrange(0, 6)))
    return [(format(d, "f") + "度", d) for d in out]


def rounded15(v):
    """The reference's 15 significant digits as a Decimal."""
    if v == 0:
        return Decimal(0)
    d = Decimal(mp.nstr(v, 40, strip_zeros=False))
    e = d.adjusted()
    return d.quantize(Decimal(1).scaleb(e - 14), rounding=ROUND_HALF_EVEN)


def units_off(shown, ref15):
    if ref15 == 0:
        return 0 if shown == 0 else math.inf
    unit = Decimal(1).scaleb(ref15.adjusted() - 14)
    return float(abs(shown - ref15) / unit)


def expected(name, x, degrees=None):
    """('value', Decimal), ('tiny', mpf) or ('error', None) for the double
    argument x, or for the angle in degrees (a Decimal read as the double its
    text reads as)."""
    if degrees is not None:
        d = m(float(degrees))
        if d % 90 == 0:
            v = RIGHT_ANGLES[name][int(mp.floor(d / 90)) % 4]
            return ("error", None) if v is None else ("value", Decimal(v))
        arg = d * mp.pi / 180
    else:
        arg = m(x)
    try:
        v = REFERENCES[name](arg)
    except NoValue:
        return ("error", None)
    except ZeroDivisionError:
        return ("error", None)
    if not mp.isfinite(v) or mp.im(v) != 0:
        return ("error", None)
    v = mp.re(v)
    if abs(v) > DBL_MAX:
        return ("error", None)  # beyond the largest double: the overflow error
    if v != 0 and abs(v) < DBL_MIN:
        return ("tiny", v)  # shows the digits its double holds
    return ("value", rounded15(v))


def run(nkalo, lines):
    text = "[SET/NKALO/CALFORMAT/ ][SET/NKALO/TAX/%d]\n" % TAX_RATE
    text += "".join("@%d:[CAL/%s]\n" % (i, line) for i, line in enumerate(lines))
    p = subprocess.run([nkalo], input=text.encode(), capture_output=True)
    values = {}
    for row in p.stdout.decode().splitlines():
        mt = re.match(r"@(\d+):(.*)$", row)
        if mt:
            values[int(mt.group(1))] = mt.group(2).strip()
    return values


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--nkalo", default="build/bin/nkalo")
    ap.add_argument("--count", type=int, default=3000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--show", type=int, default=5)
    ap.add_argument("--function", action="append")
    a = ap.parse_args()
    rng = random.Random(a.seed)
    names = a.function or [n for n in REFERENCES]
    cases = []  # (name, call text, expected)
    for name in names:
        for text, x in arguments(name, rng, a.count):
            cases.append((name, "%s(%s)" % (name, text), expected(name, x)))
        if name in TRIG:
            for text, d in degree_arguments(rng, a.count // 3):
                cases.append((name, "%s(%s)" % (name, text), expected(name, None, d)))
    values = run(a.nkalo, [c[1] for c in cases])
    failed = False
    print("%-10s %7s %7s %7s %7s %9s" % ("function", "values", "1 unit", ">1 unit", "errors", "worst"))
    for name in names:
        own = [(i, c) for i, c in enumerate(cases) if c[0] == name]
        one = more = wrong = 0
        worst = 0.0
        shown = []
        for i, (_, call, (kind, ref)) in own:
            got = values.get(i)
            if kind == "error":
                if got is not None:
                    wrong += 1
                    shown.append("%s: %s, expected an error" % (call, got))
                continue
            if got is None:
                wrong += 1
                shown.append("%s: an error, expected %s" % (call, ref))
                continue
            if kind == "tiny":
                # the double's own step and a unit of the 15th digit it may show
                unit = mp.mpf(10) ** (mp.floor(mp.log10(abs(ref))) - 14)
                if abs(m(got) - ref) > 1.5 * TINY + unit:
                    more += 1
                    shown.append("%s: %s, expected %s" % (call, got, mp.nstr(ref, 5)))
                continue
            off = units_off(Decimal(got), ref)
            worst = max(worst, off)
            if off > 1:
                more += 1
                shown.append("%s: %s, expected %s" % (call, got, ref))
            elif off > 0:
                one += 1
        failed |= more > 0 or wrong > 0
        print("%-10s %7d %7d %7d %7d %9.3g" % (name, len(own), one, more, wrong, worst))
        for s in shown[: a.show]:
            print("    " + s)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
