#!/usr/bin/python3
"""Prints the names of the labels of the window titled TITLE, one a line, in
the order of the window's accessibility tree, as a screen reader reads them
through AT-SPI.

Usage: accessible-texts.py TITLE
       accessible-texts.py --enable
       accessible-texts.py --announced SECONDS
The second form turns accessibility on for the session, as a screen reader
does when it starts, so that programs started afterwards take part. The
third listens for SECONDS, as a screen reader does, to the labels that
announce a new name, and prints "listening" once it listens, then the new
names one a line, in the order announced.
Exits 1 naming what it did not find.
"""

import sys

import pyatspi
from gi.repository import Gio, GLib


def enable():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 10000, None)


def windows(title):
    for application in pyatspi.Registry.getDesktop(0):
        if application is None:
            continue
        for window in application:
            if window is not None and window.name == title:
                yield window


def is_label(node):
    return node.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC)


def announced(seconds):
    names = []

    def on_name_change(event):
        if event.source is not None and is_label(event.source):
            names.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
    print("listening", flush=True)
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    pyatspi.Registry.start()
    for name in names:
        print(name)


def labels(node):
    for child in node:
        if child is None:
            continue
        if is_label(child):
            yield child.name
        else:
            yield from labels(child)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--announced":
        announced(float(sys.argv[2]))
        return
    if len(sys.argv) != 2:
        sys.exit("usage: accessible-texts.py TITLE | --enable | --announced SECONDS")
    if sys.argv[1] == "--enable":
        enable()
        return
    title = sys.argv[1]
    found = list(windows(title))
    if len(found) != 1:
        sys.exit(f"accessible-texts.py: {len(found)} accessible windows titled {title}, expected 1")
    names = list(labels(found[0]))
    if not names:
        sys.exit(f"accessible-texts.py: the window {title} has no accessible labels")
    for name in names:
        print(name)


if __name__ == "__main__":
    main()
