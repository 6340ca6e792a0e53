#!/usr/bin/python3
"""Prints the names of the labels of the window titled TITLE, one a line, in
the order of the window's accessibility tree, as a screen reader reads them
through AT-SPI.

Usage: accessible-texts.py TITLE
       accessible-texts.py --enable
The second form turns accessibility on for the session, as a screen reader
does when it starts, so that programs started afterwards take part.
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


def labels(node):
    for child in node:
        if child is None:
            continue
        if child.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC):
            yield child.name
        else:
            yield from labels(child)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: accessible-texts.py TITLE | --enable")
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
