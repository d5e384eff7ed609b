#!/usr/bin/python3
"""What an assistive tool sees of pokoran, through AT-SPI as a screen reader or
voice control does (Debian's python3 with python3-pyatspi).

  atspi_probe.py tree                the program's tree, as JSON
  atspi_probe.py set-text NAME TEXT  sets the whole text of the field named NAME
"""
import json
import sys
import time

import pyatspi

STATES = {"showing": pyatspi.STATE_SHOWING, "visible": pyatspi.STATE_VISIBLE}


def program(within=20.0):
    """pokoran's application node, once it has joined the bus."""
    until = time.monotonic() + within
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "pokoran" and app.childCount > 0:
                return app
        if time.monotonic() > until:
            sys.exit("pokoran is not on the accessibility bus")
        time.sleep(0.2)


def node(n):
    states = n.getState()
    out = {"role": n.getRoleName(), "name": n.name,
           **{k: states.contains(v) for k, v in STATES.items()}, "children": []}
    try:
        e = n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        out["extents"] = [e.x, e.y, e.width, e.height]
    except NotImplementedError:
        pass
    try:
        v = n.queryValue()
        out["value"] = [v.currentValue, v.minimumValue, v.maximumValue]
    except NotImplementedError:
        pass
    try:
        t = n.queryText()
        out["text"] = t.getText(0, -1)
    except NotImplementedError:
        pass
    for i in range(n.childCount):
        c = n.getChildAtIndex(i)
        if c is not None:
            out["children"].append(node(c))
    return out


def find(n, role, name):
    if n.getRoleName() == role and n.name == name:
        return n
    for i in range(n.childCount):
        c = n.getChildAtIndex(i)
        found = find(c, role, name) if c is not None else None
        if found is not None:
            return found
    return None


def main(args):
    if args[:1] == ["tree"]:
        print(json.dumps(node(program()), ensure_ascii=False))
    elif args[:1] == ["set-text"] and len(args) == 3:
        field = find(program(), "text", args[1])
        if field is None:
            sys.exit("no text field named " + args[1])
        field.queryEditableText().setTextContents(args[2])
        print("ok")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
