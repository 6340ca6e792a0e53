#!/usr/bin/python3
"""Prints the names of the labels of the window titled TITLE, one a line, in
the order of the window's accessibility tree, as a screen reader reads them
through AT-SPI, once it has checked the tree as a reader walks it: the
window is a frame whose children are the controls, the button first; each
label is read-only and its text is its name; each control's extents
relative to the window are its extents on the screen less the window's.

Usage: accessible-texts.py TITLE
       accessible-texts.py --enable
       accessible-texts.py --announced SECONDS
The second form turns accessibility on for the session, as a screen reader
does when it starts, so that programs started afterwards take part. The
third listens for SECONDS, as a screen reader does, to the labels that
announce a new name, and prints "listening" once it listens, then the new
names one a line, in the order announced; each name must come with the
insertion of the text it gained, and where Qt announces (6.8 on), the
press with one announcement reading the new names.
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
    inserted = []

    def on_name_change(event):
        if event.source is not None and is_label(event.source):
            names.append(event.source.name)

    def on_insert(event):
        if event.source is not None and is_label(event.source):
            inserted.append(event.any_data)
            toolkits.add(event.source.get_application().get_toolkit_version())

    def on_announcement(event):
        announcements.append(event.any_data)

    announcements = []
    toolkits = set()
    pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
    pyatspi.Registry.registerEventListener(on_insert, "object:text-changed:insert")
    pyatspi.Registry.registerEventListener(on_announcement, "object:announcement")
    print("listening", flush=True)
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    pyatspi.Registry.start()
    for name in names:
        print(name)
    if len(inserted) != len(names) or not all(n.endswith(t) for n, t in zip(names, inserted)):
        print(f"accessible-texts.py: the labels' inserted texts {inserted} do not match their names")
    # Qt announces from 6.8 on: one press, one announcement of the labels.
    announcing = any(tuple(int(p) for p in t.split(".")[:2]) >= (6, 8) for t in toolkits)
    expected = [". ".join(names)] if announcing and names else []
    if announcements != expected:
        print(f"accessible-texts.py: announced {announcements}, expected {expected}")


def check_tree(window):
    """The tree's faults as a reader meets them, in words; empty when none."""
    faults = []
    if window.getRole() != pyatspi.ROLE_FRAME:
        faults.append(f"the window's role is {window.getRoleName()}, not frame")
    children = [child for child in window if child is not None]
    if not children or children[0].getRole() != pyatspi.ROLE_PUSH_BUTTON:
        faults.append("the window's first child is not the button")
    origin = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    # Qt's bridge before 6.8 widens window-relative extents by the window's
    # place on the screen (QRect::setX keeps the right edge); their corner
    # is right.
    toolkit = window.get_application().get_toolkit_version()
    sized = tuple(int(part) for part in toolkit.split(".")[:2]) >= (6, 8)
    for child in children:
        screen = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        relative = child.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        expected = (screen.x - origin.x, screen.y - origin.y, screen.width, screen.height)
        measured = 4 if sized else 2
        if (relative.x, relative.y, relative.width, relative.height)[:measured] != expected[:measured]:
            faults.append(f"{child.name}: window extents {tuple(relative)}, expected {expected}")
        if not is_label(child):
            continue
        if not child.getState().contains(pyatspi.STATE_READ_ONLY):
            faults.append(f"the label {child.name} is not read-only")
        text = child.queryText()
        if text.getText(0, text.characterCount) != child.name:
            faults.append(f"the label {child.name} offers the text {text.getText(0, -1)}")
    return faults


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
    faults = check_tree(found[0])
    if faults:
        sys.exit("accessible-texts.py: " + "; ".join(faults))
    names = list(labels(found[0]))
    if not names:
        sys.exit(f"accessible-texts.py: the window {title} has no accessible labels")
    for name in names:
        print(name)


if __name__ == "__main__":
    main()
