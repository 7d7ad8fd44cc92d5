#!/usr/bin/python3
"""A native X11 window that records every mouse button press and release it receives, so an
end-to-end test can check the clicks a run delivered (which button, where, when).

    click_target.py EVENTS_FILE [LEFT TOP WIDTH HEIGHT]      (default 10 10 360 360)

The window is override-redirect: it sits exactly at LEFT, TOP with no frame, and the window manager
holds none of its presses in a grab of its own (openbox's click-to-focus bindings slow each press
of a managed window), so the clicks arrive as the sender made them. It is titled
"Vornick click target". Each event appends one JSON line to EVENTS_FILE:
  {"event": "press", "button": 1, "x": 12, "y": 34, "root_x": 22, "root_y": 44,
   "server_ms": 5230781, "received_ns": 123456789012}
button is X's number (1 left, 2 middle, 3 right); x, y are window coordinates; server_ms is the X
server's time stamp of the event (when the server made it, in ms); received_ns is CLOCK_MONOTONIC
when this window read it. A line "ready" is written first, once the window is mapped.
"""

import json
import sys
import time

from Xlib import X, display

TITLE = "Vornick click target"


def main(argv):
    if len(argv) not in (2, 6):
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    left, top, width, height = (int(v) for v in argv[2:6]) if len(argv) == 6 else (10, 10, 360, 360)
    connection = display.Display()
    screen = connection.screen()
    window = screen.root.create_window(
        left, top, width, height, 0, screen.root_depth,
        background_pixel=screen.white_pixel, override_redirect=True,
        event_mask=X.ButtonPressMask | X.ButtonReleaseMask | X.ExposureMask | X.StructureNotifyMask)
    window.set_wm_name(TITLE)
    window.change_property(connection.intern_atom("_NET_WM_NAME"), connection.intern_atom("UTF8_STRING"), 8,
                           TITLE.encode())
    window.map()
    connection.sync()

    kinds = {X.ButtonPress: "press", X.ButtonRelease: "release"}
    with open(argv[1], "w", buffering=1 << 16) as log:
        while True:
            event = connection.next_event()
            received_ns = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
            if event.type == X.MapNotify:
                log.write('"ready"\n')
            elif event.type in kinds:
                log.write(json.dumps({"event": kinds[event.type], "button": event.detail,
                                      "x": event.event_x, "y": event.event_y,
                                      "root_x": event.root_x, "root_y": event.root_y,
                                      "server_ms": event.time, "received_ns": received_ns}) + "\n")
            elif event.type == X.DestroyNotify:
                return 0
            # Written as soon as nothing else is waiting: a fast burst costs one write, not one per event.
            if not connection.pending_events():
                log.flush()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
