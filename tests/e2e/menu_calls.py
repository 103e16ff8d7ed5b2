#!/usr/bin/python3
"""Calls a tray item's menu (com.canonical.dbusmenu) as a host, or as an attacker, would.

menu_calls.py SERVICE PATH group IDS NAMES     one GetGroupProperties of IDS ids x NAMES names
menu_calls.py SERVICE PATH burst CALLS IDS     CALLS concurrent AboutToShowGroup of IDS ids each
The ids run through the menu's own ids (1 to 7) again and again, then on past them.
menu_calls.py SERVICE PATH layout              one GetLayout of the whole menu
Prints "reply MS" or "error NAME MS" (for a burst: how many of each), the time in
milliseconds from the call to its answer.
"""
import sys
import time

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

MENU = "com.canonical.dbusmenu"
service, path, what = sys.argv[1:4]
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
menu = dbus.Interface(bus.get_object(service, path, introspect=False), MENU)


def timed(call):
    start = time.monotonic()
    try:
        call()
        outcome = "reply"
    except dbus.DBusException as e:
        outcome = "error " + (e.get_dbus_name() or "?")
    print("%s %d" % (outcome, (time.monotonic() - start) * 1000))


def ids(count):
    return dbus.Array([i % 7 + 1 if i % 2 else i for i in range(count)], signature="i")


if what == "group":
    ids = ids(int(sys.argv[4]))
    names = dbus.Array(["label"] * int(sys.argv[5]), signature="s")
    timed(lambda: menu.GetGroupProperties(ids, names, timeout=60))
elif what == "layout":
    timed(lambda: menu.GetLayout(0, -1, dbus.Array([], signature="s"), timeout=5))
elif what == "burst":
    calls, count = int(sys.argv[4]), int(sys.argv[5])
    ids = ids(count)
    outcomes = {}
    loop = GLib.MainLoop()

    def done(outcome):
        outcomes[outcome] = outcomes.get(outcome, 0) + 1
        if sum(outcomes.values()) == calls:
            loop.quit()

    for _ in range(calls):
        menu.AboutToShowGroup(ids, timeout=60,
                              reply_handler=lambda *a: done("reply"),
                              error_handler=lambda e: done("error " + (e.get_dbus_name() or "?")))
    GLib.timeout_add_seconds(60, loop.quit)
    loop.run()
    print(" ".join("%s=%d" % kv for kv in sorted(outcomes.items())))
