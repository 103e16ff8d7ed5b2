#!/usr/bin/python3
"""Reads the program's accessibility tree from the AT-SPI bus, as a screen reader does.

    a11y_tree.py WAIT_SECONDS [TITLE]

Prints one line a node of the top-level window whose name is TITLE (every window when none
is given): depth, role, name, description, states (focused, showing) and the on-screen
extents "x,y,w,h", separated by tabs. Waits up to WAIT_SECONDS for the program, and for the
window, to appear on the bus; exits 1 when they do not.
"""
import sys
import time

import pyatspi


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Kestrelbar":
            return app
    return None


def line(node, depth):
    try:
        ext = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        extents = f"{ext.x},{ext.y},{ext.width},{ext.height}"
    except (NotImplementedError, AttributeError):
        extents = "-"
    states = node.getState()
    flags = ",".join(name for name, state in (("focused", pyatspi.STATE_FOCUSED),
                                              ("showing", pyatspi.STATE_SHOWING))
                     if states.contains(state))
    fields = [str(depth), node.getRoleName(), node.name or "", node.description or "", flags, extents]
    return "\t".join(f.replace("\t", " ").replace("\n", " ") for f in fields)


def walk(node, depth, out):
    out.append(line(node, depth))
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)


def main():
    wait = float(sys.argv[1])
    title = sys.argv[2] if len(sys.argv) > 2 else None
    end = time.monotonic() + wait
    while True:
        app = find_app()
        windows = []
        if app is not None:
            windows = [w for w in app if w is not None and (title is None or w.name == title)]
            # A hidden window stays on the bus; the shown one is the one read.
            shown = [w for w in windows if w.getState().contains(pyatspi.STATE_SHOWING)]
            windows = shown or ([] if title else windows)
        if windows:
            break
        if time.monotonic() > end:
            print(f"no {'window ' + repr(title) if title else 'program'} on the bus", file=sys.stderr)
            return 1
        time.sleep(0.1)
    out = []
    for w in windows:
        walk(w, 0, out)
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
