"""The Wayland build's driver in KWin: the native vornick as a Wayland client of a virtual KWin (driver.py's
interface), the sway driver (wayland_driver.py) with what KWin has in place of sway's means.

Runs inside the session that `scripts/e2e-wayland --kwin` makes (scripts/lib/kwin-session: Virtual-0 at 0,0,
Virtual-1 at scale 2 left of it; KWin on a session bus with the accessibility bus; the program and the tests'
mouse granted KWin's fake input by desktop entries of the session's own). What differs from sway:
  - the mouse and the keys: the tests' wayland_pointer through fake input (KWin has no virtual pointer and
    no virtual keyboard for wtype), keys as evdev codes;
  - the windows (shown, their places, titles; focus, close): a small KWin script loaded through KWin's
    scripting interface on the bus, which prints what it finds into KWin's log;
  - the click target: KWin places windows itself, so the target goes full screen on Virtual-1 and its box is
    that output, whatever box a test asks for;
  - screenshots: KWin's ScreenShot2 interface on the bus (screen.py), which KWin offers when it composes with
    OpenGL (kwin-session's KWIN_SESSION_SCREENSHOTS);
  - the clock of the events: KWin stamps fake input itself, on CLOCK_REALTIME.
"""

import itertools
import json
import os
import tempfile
import time
import unittest
from pathlib import Path

from gi.repository import Gio, GLib

import driver
import screen
import wayland_driver
from desktop import HarnessError
from driver import TITLE_PREFIX
from linux_driver import REPO, wait_until

ARTIFACTS_DIR = Path(os.environ.get("VORNICK_ARTIFACTS", REPO / "build" / "e2e-artifacts" / "kwin"))
# The session's outputs (scripts/lib/kwin-session): the click target fills the second one.
MAIN_OUTPUT = ("Virtual-0", (0, 0, 1280, 800))
TARGET_OUTPUT = ("Virtual-1", (-640, 100, 640, 400))
PARKED_POINTER = (1270, 790)


def realtime_ms():
    """Now in ms of CLOCK_REALTIME, as 32 bits: the clock KWin stamps the events of fake input with (measured:
    a mark's time lay between two readings of it, 100 ms apart)."""
    return time.time_ns() // 1_000_000 % 2**32


# ---------------------------------------------------------------------- KWin's scripts

class KwinScripts:
    """Runs JavaScript in KWin (org.kde.kwin.Scripting) and reads what it reports: each script's report()
    prints one line into KWin's log (kwin-session lets KWin's scripting messages through)."""

    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self.log = Path(os.environ["WAYLAND_SESSION_ROOT"]) / "kwin.log"
        self.folder = Path(tempfile.mkdtemp(prefix="kwin-scripts-", dir=os.environ.get("WAYLAND_SESSION_ROOT")))
        self.numbers = itertools.count()

    def _call(self, path, interface, method, args=None):
        return self.bus.call_sync("org.kde.KWin", path, interface, method, args, None, Gio.DBusCallFlags.NONE,
                                  10000, None).unpack()

    def run(self, body):
        """Runs body (JavaScript that may call report(value) once) and returns the value reported."""
        token = f"vornick-e2e-{os.getpid()}-{next(self.numbers)}"
        script = self.folder / f"{token}.js"
        script.write_text(f'function report(value) {{ print("{token} " + JSON.stringify(value)); }}\n{body}\n')
        start = self.log.stat().st_size
        (number,) = self._call("/Scripting", "org.kde.kwin.Scripting", "loadScript",
                               GLib.Variant("(ss)", (str(script), token)))
        if number < 0:
            raise HarnessError(f"KWin did not load {script}")
        try:
            self._call(f"/{number}", "org.kde.kwin.Script", "run")

            def reported():
                with open(self.log, "rb") as log:
                    log.seek(start)
                    for line in log.read().decode(errors="replace").splitlines():
                        if token in line:
                            return [json.loads(line.split(token, 1)[1])]
                        if "kwin_scripting" in line and script.name in line:
                            raise HarnessError(f"KWin's script failed: {line}")
                return None
            return wait_until(reported, 10, f"KWin's script {token} to report", interval=0.02)[0]
        finally:
            self._call("/Scripting", "org.kde.kwin.Scripting", "unloadScript", GLib.Variant("(s)", (token,)))
            script.unlink()


_scripts = None


def kwin_script(body):
    global _scripts
    if _scripts is None:
        _scripts = KwinScripts()
    return _scripts.run(body)


# ---------------------------------------------------------------------- KWin's screenshots

def output_screenshot(x, y, shot):
    """Saves a screenshot of the output under x, y in its own pixels; returns the output's place and scale."""
    for name, rect in (MAIN_OUTPUT, TARGET_OUTPUT):
        left, top, width, height = rect
        if left <= x < left + width and top <= y < top + height:
            options = {"native-resolution": GLib.Variant("b", True)}
            shot_width, _ = screen.kwin_screenshot(shot, "CaptureScreen", (name, options), "sa{sv}")
            return rect, shot_width / width
    raise HarnessError(f"no output holds {x}, {y}")


# Each window KWin shows (a hidden Wayland window is unmapped: KWin lists it no more).
WINDOWS_SCRIPT = """
var found = [];
var clients = workspace.clientList();
for (var i = 0; i < clients.length; ++i) {
  var c = clients[i], g = c.frameGeometry;
  found.push({pid: c.pid, name: c.caption, app_id: String(c.resourceClass), visible: !c.minimized,
              box: [g.x, g.y, g.width, g.height]});
}
report(found);
"""


def kwin_windows():
    """Every window KWin shows: dicts of pid, name (the title), app_id, visible, box (left, top, width,
    height in the layout)."""
    return kwin_script(WINDOWS_SCRIPT)


def on_window(pid, title_prefix, action):
    """Runs action (JavaScript on the window `c`) on the window of process pid whose title starts so."""
    if not kwin_script(f"""
var clients = workspace.clientList(), done = false;
for (var i = 0; i < clients.length; ++i) {{
  var c = clients[i];
  if (c.pid == {int(pid)} && c.caption.indexOf({json.dumps(title_prefix)}) == 0) {{ {action}; done = true; }}
}}
report(done);
"""):
        raise HarnessError(f"KWin shows no window of process {pid} titled {title_prefix}...")


# ---------------------------------------------------------------------- keys, as evdev codes

KEY_CODES = {"Escape": 1, "BackSpace": 14, "Tab": 15, "Return": 28, "ctrl": 29, "shift": 42, "alt": 56,
             "space": 57, "F4": 62, "Home": 102, "Up": 103, "Left": 105, "Right": 106, "End": 107, "Down": 108,
             "Delete": 111, "minus": 12, "equal": 13, "period": 52, "comma": 51, "slash": 53}
for _row, _first in (("1234567890", 2), ("qwertyuiop", 16), ("asdfghjkl", 30), ("zxcvbnm", 44)):
    for _i, _key in enumerate(_row):
        KEY_CODES[_key] = _first + _i
CHARACTERS = {" ": "space", "-": "minus", "=": "equal", ".": "period", ",": "comma", "/": "slash"}
SHIFTED = {"_": "minus", "+": "equal", ">": "period", "<": "comma", "?": "slash",
           **dict(zip("!@#$%^&*()", "1234567890"))}


def key_strokes(key):
    """[(code, down)] of one key in xdotool's name (ctrl+a, Escape, Down), modifiers held around it."""
    *modifiers, name = key.split("+")
    codes = [KEY_CODES[m.lower()] for m in modifiers]
    if name not in KEY_CODES and len(name) == 1 and name.lower() in KEY_CODES:
        codes.append(KEY_CODES["shift"])  # an upper-case letter
        name = name.lower()
    codes.append(KEY_CODES[name])
    return [(c, True) for c in codes] + [(c, False) for c in reversed(codes)]


def text_strokes(text):
    strokes = []
    for character in text:
        if character in SHIFTED:
            strokes += key_strokes("shift+" + SHIFTED[character])
        else:
            strokes += key_strokes(CHARACTERS.get(character, character))
    return strokes


# ---------------------------------------------------------------------- programs

class Pointer(wayland_driver.Pointer):
    """The tests' mouse and keyboard: wayland_pointer through KWin's fake input."""

    def keys(self, strokes, pause=0.02):
        for code, down in strokes:
            self._ask(f"key {code} {int(down)}")
            time.sleep(pause)


class ClickTarget(wayland_driver.ClickTarget):
    """wayland_click_target full screen on an output; its box is the output's."""

    def __init__(self, events_path, output, env, log_path, pointer):
        name, box = output
        self.events_path = Path(events_path)
        self.box = box
        self.pointer = pointer
        wayland_driver.linux_driver.Program.__init__(
            self, [wayland_driver.BUILD_DIR / "wayland_click_target", self.events_path, *box, name], env, log_path)


class Vornick(wayland_driver.Vornick):
    """The real vornick as a Wayland client of KWin: the window's state from KWin's scripts."""

    def clock_ms(self):
        return realtime_ms()

    def compositor_window(self):
        found = [w for w in kwin_windows() if w["pid"] == self.pid and w["name"].startswith(TITLE_PREFIX)]
        return found[0] if found else None

    def sway_window(self):
        raise HarnessError("this is KWin, not sway")

    def frame_box(self):
        """(left, top, right, bottom) of the window in the layout: KWin draws no frame here (no decoration
        plugin loads in this session)."""
        left, top, width, height = self.window()["box"]
        return left, top, left + width, top + height

    def wait_restored(self, box, timeout=driver.WAIT_TIMEOUT):
        """Waits until the window is shown again. KWin shows it on the output under the pointer, which may be
        the second one, too small for it (partly off every output): there it is moved back onto the main
        output as a person would drag it, and places are to be read afresh."""
        super().wait_restored(box, timeout)
        left, top, width, height = self.window()["box"]
        _, _, main_width, main_height = MAIN_OUTPUT[1]  # at the origin
        if left < 0 or top < 0 or left + width > main_width or top + height > main_height:
            centred = ((main_width - width) // 2, (main_height - height) // 2)
            on_window(self.pid, TITLE_PREFIX,
                      f"c.frameGeometry = {{x: {centred[0]}, y: {centred[1]}, width: {width}, height: {height}}}")
            wait_until(lambda: self.frame_box()[:2] == centred, timeout, "the window to be moved onto the main output")

    def activate(self):
        on_window(self.pid, TITLE_PREFIX, "workspace.activeClient = c")

    def close(self):
        """What the close button of a title bar does: the compositor asks the window to close."""
        on_window(self.pid, TITLE_PREFIX, "c.closeWindow()")

    def press_keys(self, *keys):
        self.pointer.keys([stroke for key in keys for stroke in key_strokes(key)])

    def type_text(self, text):
        self.pointer.keys(text_strokes(text))

    def close_with_alt_f4(self):
        raise unittest.SkipTest("Alt+F4 is KWin's global shortcut, and this KWin runs without global shortcuts")

    def output_screenshot(self, x, y, shot):
        return output_screenshot(x, y, shot)


# ---------------------------------------------------------------------- test case

class TestCase(wayland_driver.TestCase):
    build = "kwin"
    artifacts_root = ARTIFACTS_DIR
    required_env = ("WAYLAND_DISPLAY", "WAYLAND_SESSION_ROOT", "DBUS_SESSION_BUS_ADDRESS")
    lacks = {
        **{k: v for k, v in wayland_driver.TestCase.lacks.items() if k != "full-speed clicks into the target"},
        "window placement": "a Wayland client cannot place its window; KWin places it, and the click target "
                            "fills an output instead of lying at the place a test asks for",
    }

    pointer_type = Pointer
    # KWin stamps each fake-input event when it handles it, not with the sender's time: a first click
    # handled a few ms late makes the next ones look early against it (seen: 2 ms on a busy machine).
    stamp_slack_ms = 5

    def clock_ms(self):
        return realtime_ms()

    def park_pointer(self):
        self.pointer.move(*PARKED_POINTER)

    def click_target(self, events, box):
        return ClickTarget(events, TARGET_OUTPUT, self.fresh_env(), self.artifacts / "click_target.log", self.pointer)

    def vornick(self, env):
        return Vornick(env, self.artifacts / "vornick.log", self.pointer)
