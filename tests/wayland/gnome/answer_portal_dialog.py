#!/usr/bin/python3
"""Answers the GNOME portal's screen sharing dialog (RemoteDesktop or ScreenCast: "Remote desktop",
Cancel / Share) as a user would, through the dialog's own controls read over AT-SPI: waits for it to
come, then either shares every monitor listed with remote interaction allowed (--allow) or cancels
(--deny), and waits until it has gone.

    answer_portal_dialog.py --allow|--deny [--timeout SECONDS]

Runs in the session of scripts/lib/mutter-session (its session bus, where the accessibility bus is
announced). Exits 0 once answered, 1 with the reason when no dialog came or it could not be answered.
"""
import argparse
import sys
import time

import pyatspi

BACKEND = "xdg-desktop-portal-gnome"


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def has(node, state):
    return node.getState().contains(state)


def button(frame, label):
    # GTK 4 names a button with a mnemonic "_Share Share": its label is the last word.
    for node in descendants(frame):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name.split(" ")[-1] == label:
            return node
    return None


def dialog():
    """The backend's sharing dialog once it shows with its buttons, else None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != BACKEND:
            continue
        for frame in app:
            if frame is None or not has(frame, pyatspi.STATE_SHOWING):
                continue
            if button(frame, "Share") is not None and button(frame, "Cancel") is not None:
                return frame
    return None


def gone(frame):
    try:
        return not has(frame, pyatspi.STATE_SHOWING) or has(frame, pyatspi.STATE_DEFUNCT)
    except Exception:  # the object went with the window
        return True


def press(node):
    action = node.queryAction()
    if not action.doAction(0):
        raise RuntimeError("%s %r did not take its action" % (node.getRoleName(), node.name))


def allow(frame):
    # Every monitor: the list offers them as rows of a multiple selection, the first selected already.
    for node in descendants(frame):
        if node.getRole() == pyatspi.ROLE_LIST and any(c.getRole() == pyatspi.ROLE_LIST_ITEM for c in node):
            if any(c.getRole() == pyatspi.ROLE_CHECK_BOX for c in descendants(node)):
                continue  # the list that holds the switch
            selection = node.querySelection()
            for i in range(node.childCount):
                if not selection.isChildSelected(i) and not selection.selectChild(i):
                    raise RuntimeError("monitor %d could not be selected" % i)
    # Without the switch the session gets no input devices.
    for node in descendants(frame):
        if node.getRole() == pyatspi.ROLE_CHECK_BOX and not has(node, pyatspi.STATE_CHECKED):
            press(node)
            wait_for(lambda: has(node, pyatspi.STATE_CHECKED), 5, "remote interaction was not allowed")
    share = button(frame, "Share")
    wait_for(lambda: has(share, pyatspi.STATE_SENSITIVE), 5, "Share stayed disabled")
    press(share)


def wait_for(done, seconds, failure):
    deadline = time.monotonic() + seconds
    while True:
        result = done()
        if result:
            return result
        if time.monotonic() > deadline:
            raise RuntimeError(failure)
        time.sleep(0.1)


def main():
    parser = argparse.ArgumentParser()
    answer = parser.add_mutually_exclusive_group(required=True)
    answer.add_argument("--allow", action="store_true")
    answer.add_argument("--deny", action="store_true")
    parser.add_argument("--timeout", type=float, default=30)
    options = parser.parse_args()
    try:
        frame = wait_for(dialog, options.timeout, "no portal dialog came within %g s" % options.timeout)
        if options.allow:
            allow(frame)
        else:
            press(button(frame, "Cancel"))
        wait_for(lambda: gone(frame), 10, "the dialog stayed after the answer")
    except RuntimeError as e:
        print("answer_portal_dialog: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
