#!/usr/bin/python3
"""A screenshot of the mutter session (scripts/lib/mutter-session), which has no screencopy for grim:
mutter's own ScreenCast records an area of its layout into a pipewire stream, and GStreamer
(pipewiresrc) writes one frame of it as a PNG.

    screenshot.py OUT.png [X Y WIDTH HEIGHT]

The area is in mutter's layout coordinates (physical pixels unless its experimental
scale-monitor-framebuffer is on); without one, the whole layout. The pointer is drawn in. Exits 0 once
the file is written.
"""
import subprocess
import sys

import dbus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

MUTTER = "org.gnome.Mutter"


def layout(bus):
    """The box around every logical monitor."""
    config = dbus.Interface(bus.get_object(MUTTER + ".DisplayConfig", "/org/gnome/Mutter/DisplayConfig"),
                            MUTTER + ".DisplayConfig")
    _, monitors, logical, properties = config.GetCurrentState()
    modes = {}
    for identity, monitor_modes, _ in monitors:
        modes[str(identity[0])] = next((m[1], m[2]) for m in monitor_modes if m[6].get("is-current"))
    physical = int(properties.get("layout-mode", 1)) == 2
    right = bottom = 0
    for x, y, scale, _, _, shown, _ in logical:
        width, height = modes[str(shown[0][0])]
        if not physical:
            width, height = round(width / scale), round(height / scale)
        right, bottom = max(right, x + width), max(bottom, y + height)
    return 0, 0, right, bottom


def main():
    if len(sys.argv) not in (2, 6):
        sys.exit(__doc__)
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    x, y, width, height = map(int, sys.argv[2:6]) if len(sys.argv) == 6 else layout(bus)
    cast = dbus.Interface(bus.get_object(MUTTER + ".ScreenCast", "/org/gnome/Mutter/ScreenCast"),
                          MUTTER + ".ScreenCast")
    session = dbus.Interface(bus.get_object(MUTTER + ".ScreenCast", cast.CreateSession({})),
                             MUTTER + ".ScreenCast.Session")
    # cursor-mode 1: the pointer drawn into the frames.
    stream = session.RecordArea(x, y, width, height, {"cursor-mode": dbus.UInt32(1)})
    loop = GLib.MainLoop()
    nodes = []

    def added(node):
        nodes.append(int(node))
        loop.quit()

    bus.add_signal_receiver(added, "PipeWireStreamAdded", MUTTER + ".ScreenCast.Stream", path=stream)
    session.Start()
    GLib.timeout_add_seconds(20, loop.quit)  # a hang guard
    loop.run()
    if not nodes:
        sys.exit("screenshot: mutter made no stream")
    try:
        done = subprocess.run(["gst-launch-1.0", "-q", "pipewiresrc", "path=%d" % nodes[0], "num-buffers=1", "!",
                               "videoconvert", "!", "pngenc", "!", "filesink", "location=" + sys.argv[1]],
                              timeout=30)
    finally:
        session.Stop()
    sys.exit(done.returncode)


if __name__ == "__main__":
    main()
