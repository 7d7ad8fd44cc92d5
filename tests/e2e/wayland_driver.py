"""The Wayland build's driver: the native vornick as a Wayland client of sway (driver.py's interface).

Runs inside the session that scripts/e2e-wayland makes (scripts/lib/wayland-session: a headless sway with
HEADLESS-1 at 0,0 and HEADLESS-2 at scale 2 left of it; a session bus and the accessibility bus). It is the
Linux driver where that reads and sets controls over AT-SPI (linux_driver.py), with what Wayland has in place
of the X display:
  - the mouse: a virtual pointer of the tests' own (wayland_pointer) at places of sway's global layout. AT-SPI
    gives places in the window (Qt on Wayland knows no global position): a control's place in the layout is
    the window's place in sway's tree plus the control's place in the window;
  - keys: wtype, into the window that has the focus;
  - the window's state (shown, hidden, its place, title, shell and app id): sway's tree;
  - the click target: a native Wayland window (wayland_click_target) that sway floats at its place;
  - screenshots: grim; the capture overlay (layer-shell surfaces, not in sway's tree) is seen in its pixels;
  - the emergency stop: `vornick --stop`, the command a person binds Alt+A to in the desktop's settings.
"""

import json
import math
import os
import subprocess
import time
import unittest
from pathlib import Path

import driver
import linux_driver
import screen
from desktop import HarnessError, run_tool
from driver import LEFT, MIDDLE, TITLE_PREFIX, WINDOW_TIMEOUT
from linux_driver import BUILD_DIR, REPO, extents, vornick_path, wait_until

ARTIFACTS_DIR = Path(os.environ.get("VORNICK_ARTIFACTS", REPO / "build" / "e2e-artifacts" / "wayland"))
# The output at the origin: windows open there, and screen.capture's screen is this one.
MAIN_OUTPUT = "HEADLESS-1"
# Where nothing is: below the main window (centred on the main output) and right of every click target.
PARKED_POINTER = (1270, 790)


def monotonic_ms():
    """Now in ms of CLOCK_MONOTONIC, as 32 bits: the clock of the event times that the program's clicks and
    the tests' pointer give the compositor, and it gives the click target."""
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1_000_000 % 2**32


# ---------------------------------------------------------------------- sway

def swaymsg(*args):
    """swaymsg's answer, parsed; HarnessError when sway refuses."""
    return json.loads(run_tool(["swaymsg", "-r", *args]).stdout)


def sway_windows():
    """Every window in sway's tree (dicts of pid, app_id, name, shell, visible, rect ...), hidden ones not
    included (a hidden Wayland window is unmapped: it leaves the tree)."""
    found = []

    def walk(node):
        if node.get("pid"):
            found.append(node)
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            walk(child)
    walk(swaymsg("-t", "get_tree"))
    return found


def sway_outputs():
    """{name: (left, top, width, height)} of the outputs in the global layout (logical pixels)."""
    return {o["name"]: tuple(o["rect"][k] for k in ("x", "y", "width", "height")) for o in swaymsg("-t", "get_outputs")}


def content_box(window):
    """(left, top, right, bottom) of a window's content in the layout."""
    rect, inner = window["rect"], window["window_rect"]
    left, top = rect["x"] + inner["x"], rect["y"] + inner["y"]
    return left, top, left + inner["width"], top + inner["height"]


# ---------------------------------------------------------------------- the capture overlay's pixels

# sway draws the pointer's image into its screenshots: its square (the hot spot near the top-left) hides the
# lines there.
POINTER_IMAGE = (-16, -16, 48, 48)  # left, top, right, bottom around the pointer


def output_at(x, y):
    """(name, (left, top, width, height), scale) of the output that holds the layout's point x, y."""
    for o in swaymsg("-t", "get_outputs"):
        r = o["rect"]
        if r["x"] <= x < r["x"] + r["width"] and r["y"] <= y < r["y"] + r["height"]:
            return o["name"], (r["x"], r["y"], r["width"], r["height"]), o["scale"]
    raise HarnessError(f"no output holds {x}, {y}")


def output_screenshot(x, y, shot):
    """Saves a screenshot of the output under x, y in its own pixels (grim); returns the output's (left, top,
    width, height) in the layout and its scale."""
    name, rect, scale = output_at(x, y)
    run_tool(["grim", "-o", name, str(shot)])
    return rect, scale


def crosshair_seen(x, y, shot, take=output_screenshot, colour=linux_driver.red_ish):
    """Takes a screenshot of the output under x, y (take, saved to shot) and returns what it shows of a
    crosshair through x, y: (pixels across the output that are not of the colour, the same down, pixels of the
    colour off the lines near the point: the read-out's), the pointer's image left out."""
    (left, top, width, height), scale = take(x, y, shot)

    def pixel(at_x, at_y):  # a logical point's first pixel on the output
        return int((at_x - left) * scale), int((at_y - top) * scale)

    def hidden(at_x, at_y):
        return (x + POINTER_IMAGE[0] <= at_x < x + POINTER_IMAGE[2]
                and y + POINTER_IMAGE[1] <= at_y < y + POINTER_IMAGE[3])

    row_x, row_y = pixel(x, y)
    across = screen.rgb(shot, (0, row_y, int(width * scale), row_y + 1))[0]
    down = [row[0] for row in screen.rgb(shot, (row_x, 0, row_x + 1, int(height * scale)))]
    off_across = sum(not colour(p) for i, p in enumerate(across) if not hidden(left + i / scale, y))
    off_down = sum(not colour(p) for i, p in enumerate(down) if not hidden(x, top + i / scale))
    # The read-out lies at +10,+5 from the point, or moved inside the output near its edges: near the point.
    near_left, near_top = max(x - 200, left), max(y - 100, top)
    near_right, near_bottom = min(x + 200, left + width), min(y + 100, top + height)
    near = screen.rgb(shot, (*pixel(near_left, near_top), *pixel(near_right, near_bottom)))
    read_out = [p for i, row in enumerate(near) for j, p in enumerate(row)
                if math.floor(near_left + j / scale) != x and math.floor(near_top + i / scale) != y]
    return off_across, off_down, sum(map(colour, read_out))


# ---------------------------------------------------------------------- a person's mouse and keys

class Pointer:
    """The tests' mouse (wayland_pointer): moves and clicks at places of the layout. While it lives the seat
    has a pointer, so that windows started meanwhile get one whatever else comes and goes."""

    def __init__(self, log_path):
        log_path.parent.mkdir(parents=True, exist_ok=True)
        self._log = open(log_path, "wb")
        self.process = subprocess.Popen([str(BUILD_DIR / "wayland_pointer")], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=self._log, text=True)
        if self.process.stdout.readline().strip() != "ready":
            raise HarnessError(f"wayland_pointer did not start (exit code {self.process.wait(10)}, see {log_path})")
        self.at = (0, 0)

    def _ask(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().strip()
        if answer != "ok":
            raise HarnessError(f"wayland_pointer answered {answer!r} to {line!r}")

    def move(self, x, y):
        self._ask(f"move {x} {y}")
        self.at = (x, y)

    def click(self, x, y, button=LEFT, count=1):
        """Presses and releases a button at x, y, count times 50 ms apart (2 makes a double click)."""
        self._ask(f"click {x} {y} {button} {count}")
        self.at = (x, y)

    def close(self):
        self.process.stdin.close()
        self.process.wait(10)
        self.process.stdout.close()
        self._log.close()


# wtype's names of the modifiers in xdotool's key names.
MODIFIERS = {"alt": "alt", "ctrl": "ctrl", "shift": "shift", "super": "logo"}


# wtype's keyboard is new each time: the focused window gets it (and the seat's keyboard, when it had none)
# a moment after it appears, and keys sent before that are lost.
KEYBOARD_SETTLES_MS = "200"


def press_keys(*keys):
    """Key presses (xdotool names: alt+a, Escape, Return, Down) to the window that has the focus, through a
    virtual keyboard (wtype)."""
    command = ["wtype", "-s", KEYBOARD_SETTLES_MS]
    for key in keys:
        *modifiers, name = key.split("+")
        for modifier in modifiers:
            command += ["-M", MODIFIERS[modifier.lower()]]
        command += ["-k", name]
        for modifier in reversed(modifiers):
            command += ["-m", MODIFIERS[modifier.lower()]]
    run_tool(command)


def type_text(text):
    run_tool(["wtype", "-s", KEYBOARD_SETTLES_MS, "-d", "20", text])


# ---------------------------------------------------------------------- programs

class ClickTarget(linux_driver.ClickTarget):
    """wayland_click_target: a native Wayland window that sway floats at box, recording every button event
    it gets with the compositor's time of it."""

    def __init__(self, events_path, box, env, log_path, pointer):
        self.events_path = Path(events_path)
        self.box = box
        self.pointer = pointer
        linux_driver.Program.__init__(self, [BUILD_DIR / "wayland_click_target", self.events_path, *box], env,
                                      log_path)

    def events(self):
        return [{**e, "ms": e["compositor_ms"], "received_ms": e["received_ns"] / 1e6} for e in self.raw_events()]

    def mark(self, timeout=driver.WAIT_TIMEOUT):
        # The compositor handles the program's clicks and ours in the order they came, and sends a window
        # its events in that order.
        markers = len(self.presses(MIDDLE))
        self.pointer.click(*self.point(2, 2), button=MIDDLE)
        try:
            return wait_until(lambda: self.presses(MIDDLE)[markers:], timeout, "the middle click to arrive")[0]
        except HarnessError as e:
            events = self.raw_events()
            raise HarnessError(f"{e}; {len(events)} events came, the last {events[-1:]}; the target "
                               f"{'runs' if self.running() else 'has ended'}: {self.log()}") from None


class Vornick(linux_driver.Vornick):
    """The real vornick as a Wayland client. Wayland lets no program minimise itself and come back: the
    program hides its window for a run instead, so here minimised means hidden."""

    FIRST_STATUS = "当前状态：请在桌面设置中将 Alt+A 绑定到命令 vornick --stop 以启用急停！"

    def __init__(self, env, log_path, pointer):
        super().__init__(env, log_path)
        self.pointer = pointer
        self.stop_commands = []

    def clock_ms(self):
        return monotonic_ms()

    # ------------------------------------------------------------------ the window in sway's tree

    def compositor_window(self):
        """What the compositor tells of the main window (a dict); None while it is hidden."""
        return self.sway_window()

    def sway_window(self):
        """The main window's node in sway's tree; None while it is hidden."""
        found = [w for w in sway_windows() if w["pid"] == self.pid and w["name"].startswith(TITLE_PREFIX)]
        return found[0] if found else None

    def wait_window(self, timeout=WINDOW_TIMEOUT):
        """Waits until the main window is mapped and its controls are readable; returns its node in sway's tree."""
        linux_driver.atspi_init()

        def mapped():
            if not self.running():
                raise AssertionError(f"vornick exited with {self.process.returncode} before its window "
                                     f"appeared:\n{self.log()}")
            return self.compositor_window()
        window = wait_until(mapped, timeout, "the main window to appear")
        self.frame = wait_until(self._find_frame, timeout, "the main window over AT-SPI")
        wait_until(self._find_controls, timeout, "the main window's controls over AT-SPI")
        return window

    def window(self):
        window = self.compositor_window()
        if window is None:
            raise HarnessError("the main window is not on the screen")
        return window

    def frame_box(self):
        """(left, top, right, bottom) of the window in the layout: sway draws no frame here."""
        return content_box(self.window())

    def title(self):
        return self.window()["name"]

    def shown(self):
        window = self.compositor_window()
        return bool(window and window["visible"])

    def minimised(self):
        return not self.shown()

    def wait_minimised(self, timeout=driver.WAIT_TIMEOUT):
        wait_until(self.minimised, timeout, "the window to be hidden")

    def wait_restored(self, box, timeout=driver.WAIT_TIMEOUT):
        """Waits until the window is shown again: where, the compositor decides (sway: the middle of the output
        that has the focus), so not necessarily at box; read places afresh after this."""
        wait_until(self.shown, timeout, "the window to be shown again")

    def on_top(self):
        raise HarnessError("Wayland has no window kept above others")

    def activate(self):
        swaymsg(f"[con_id={self.window()['id']}] focus")

    def close(self):
        """What the close button of a desktop's title bar does: the compositor asks the window to close."""
        swaymsg(f"[con_id={self.window()['id']}] kill")

    def stop(self):
        if self.running() and self.compositor_window():
            try:
                self.close()
                self.wait_exit(10)
            except HarnessError:
                pass
        for command in self.stop_commands:
            command.wait(30)
        linux_driver.Program.stop(self)

    def owned_by_main_window(self, title):
        # sway's tree does not say which window a dialog belongs to.
        return None

    # ------------------------------------------------------------------ places and the person

    def box_on_screen(self, node):
        """(left, top, right, bottom) of an accessible in the layout: its place in the main window (a pop-up's
        too: Qt places pop-ups from the window's own place) moved to the window's place in sway's tree."""
        left, top, _, _ = self.frame_box()
        frame_x, frame_y, _, _ = extents(self.frame)
        x, y, width, height = extents(node)
        return left + x - frame_x, top + y - frame_y, left + x - frame_x + width, top + y - frame_y + height

    def click_at(self, x, y, button=LEFT):
        self.pointer.click(x, y, button)

    def press_keys(self, *keys):
        press_keys(*keys)

    def type_text(self, text):
        type_text(text)

    def close_with_alt_f4(self):
        raise unittest.SkipTest("Alt+F4 is the desktop's binding, and this sway binds nothing to it")

    def emergency_stop(self, target):
        # What the desktop runs for the keys bound to it: the command, not waited for.
        self.stop_commands.append(subprocess.Popen([str(vornick_path()), "--stop"], env=self.env,
                                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

    # ------------------------------------------------------------------ the overlay: one layer-shell surface per
    # output, not in sway's tree of windows; seen in the pixels of the pointer's output

    def output_screenshot(self, x, y, shot):
        return output_screenshot(x, y, shot)

    def crosshair(self, shot):
        """What a screenshot (saved to shot) of the output under the tests' pointer shows of the crosshair
        through it: (pixels off the colour across, pixels off it down, pixels of it in the read-out)."""
        return crosshair_seen(*self.pointer.at, shot, self.output_screenshot)

    def overlay_open(self):
        across, down, _ = self.crosshair(self.log_path.parent / "overlay-open.png")
        return across == 0 and down == 0

    def wait_overlay_at(self, x, y, shot):
        """Waits until a screenshot (saved to shot) of the output under x, y (where the tests' pointer is) shows
        both lines through it across that output and the read-out's text beside them."""
        if self.pointer.at != (x, y):
            raise HarnessError(f"the tests' pointer is at {self.pointer.at}, not at {x}, {y}")
        seen = []

        def drawn():
            seen[:] = crosshair_seen(x, y, shot, self.output_screenshot)
            return seen[0] == 0 and seen[1] == 0 and seen[2] > 0
        try:
            wait_until(drawn, 60, f"lines through ({x}, {y}) and the read-out", interval=0.2)
        except AssertionError as e:
            raise HarnessError(f"{e}: last seen {seen[0]} pixels off the lines' colour across, {seen[1]} down, "
                               f"{seen[2]} of it in the read-out (see {shot})") from None

    def escape_overlay(self):
        self.press_keys("Escape")


# ---------------------------------------------------------------------- test case

class TestCase(linux_driver.TestCase):
    """A Wayland client's tests: the environment of linux_driver.TestCase without the X display, and the
    tests' mouse for the test case's class."""

    build = "wayland"
    artifacts_root = ARTIFACTS_DIR
    required_env = ("WAYLAND_DISPLAY", "SWAYSOCK", "DBUS_SESSION_BUS_ADDRESS")
    lacks = {
        "window placement": "a Wayland client cannot place its window; sway floats a fixed-size window in the "
                            "middle of its output and draws no frame here",
        "keep on top": "Wayland has no request to keep a window above others",
        "closing a minimised window": "the program hides its window for a run (a minimised Wayland window cannot "
                                      "be brought back), and a hidden window has no close button",
        "full-speed clicks into the target": "in about one run in four sway drops the test's click target during "
                                             "a run without delays on this 2-core machine: libwayland-server 1.21 "
                                             "drops a client once its socket is full (about 280 unread writes, "
                                             "some 25 ms of such a run), and the target, though it reads within "
                                             "6 ms (p99, measured), falls that far behind when the machine stalls",
    }

    pointer_type = Pointer

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.pointer = cls.pointer_type(cls.artifacts_root / "pointer" / f"{cls.__name__}.log")
        cls.addClassCleanup(cls.pointer.close)

    def park_pointer(self):
        self.pointer.move(*PARKED_POINTER)
        # sway opens a window on the output that has the focus, which a click elsewhere moves.
        swaymsg("focus", "output", MAIN_OUTPUT)

    def move_pointer(self, x, y):
        self.pointer.move(x, y)

    def click(self, button=LEFT):
        self.pointer.click(*self.pointer.at, button)

    def click_at(self, x, y, button=LEFT, count=1):
        self.pointer.click(x, y, button, count)

    def clock_ms(self):
        return monotonic_ms()

    def fresh_env(self):
        env = super().fresh_env()
        for variable in ("DISPLAY", "QT_QPA_PLATFORM"):
            env.pop(variable, None)
        return env

    def click_target(self, events, box):
        return ClickTarget(events, box, self.fresh_env(), self.artifacts / "click_target.log", self.pointer)

    def vornick(self, env):
        return Vornick(env, self.artifacts / "vornick.log", self.pointer)
