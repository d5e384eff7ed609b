#!/usr/bin/env python3
# Writes the seed corpus fuzz/corpus/: every example of the help document, every
# input of the help-example test, and a few deep or long texts near the limits.
import hashlib
import html
import pathlib
import re

root = pathlib.Path(__file__).resolve().parent.parent
seeds = set()
doc = (root / "data" / "mokuhelp.html").read_text(encoding="utf-8")
for m in re.finditer(r"<code>(.*?)</code>", doc, re.S):
    text = html.unescape(re.sub(r"<[^>]+>", "", m.group(1))).strip()
    if text:
        seeds.add(text)
rows = (root / "tests" / "cli" / "cli_help_examples_test.cpp").read_text(encoding="utf-8")
for m in re.finditer(r'\{Mode::\w+, "((?:[^"\\]|\\.)*)"', rows):
    seeds.add(m.group(1).encode("utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8"))
seeds.update([
    "[CAL/" * 300 + "1" + "]" * 300,
    "[CAL/" + "SIN(" * 2000 + "1" + ")" * 2000 + "]",
    "[CAL/" + "1+(" * 500 + "1" + ")" * 500 + "]",
    "[HIDE/strReplace/" + "a" * 2000 + "/0/0/a/aa]",
    "[CAL/0." + "0" * 330 + "1]",
    "[HIDE/caldblKeisan/1.7976931348623157E+308/4.9E-324/0]",
    "[SET/USR/1/x]" + "[SET/USR/1/[GET/USR/1][GET/USR/1]]" * 12,
    "[(]" * 500 + "[SURASSYU]" * 500,
])
out = root / "fuzz" / "corpus"
out.mkdir(exist_ok=True)
for old in out.iterdir():
    old.unlink()
for s in sorted(seeds):
    data = s.encode("utf-8")[:65536]
    (out / hashlib.sha1(data).hexdigest()[:16]).write_bytes(data)
print(len(seeds), "seeds")
