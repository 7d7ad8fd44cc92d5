"""The Windows build's driver: the real vornick.exe under Wine (driver.py's interface).

Runs inside the environment that scripts/e2e or scripts/test make (scripts/wine-env: WINEPREFIX, HOME,
DISPLAY with openbox). Two ways in:
  - as a person: xdotool mouse moves, clicks and keys on the real window (click_control, key, type_into);
  - as a program: probe.exe, a Win32 helper that reads and writes controls by their form names and posts
    messages (text, set_text, menu, close, message boxes ...).
Besides the interface it offers what only Wine has: window() (the probe's view of the main window), rect(),
other_windows() and Probe for another window's controls.
"""

import json
import os
import subprocess
import tempfile
from pathlib import Path

import driver
import screen
from desktop import HarnessError, click_at, run_tool, wait_until, xdotool
from driver import EXIT_TIMEOUT, LEFT, MIDDLE, REPO, RIGHT, SETTINGS_FILE_NAME, TITLE_PREFIX, WINDOW_TIMEOUT

BUILD_DIR = Path(os.environ.get("VORNICK_BUILD_DIR", REPO / "build" / "mingw"))
ARTIFACTS_DIR = Path(os.environ.get("VORNICK_ARTIFACTS", REPO / "build" / "e2e-artifacts"))
PROBE_TIMEOUT = 60.0
OVERLAY_CLASS = "VornickForm"
BUTTONS = {"left": LEFT, "middle": MIDDLE, "right": RIGHT}


def exe_path():
    return Path(os.environ.get("VORNICK_EXE", BUILD_DIR / "vornick.exe"))


def helper_path(name):
    """A helper exe built from tests/e2e/helpers/NAME.cpp or bench/helpers/NAME.cpp."""
    return BUILD_DIR / f"{name}.exe"


def press_keys(*keys):
    """Key presses (xdotool names: alt+a, Escape, Return) to whichever window has the focus."""
    xdotool("key", *keys)


def find_x_windows(pid, title_regex):
    """Visible X windows of a Wine process (its Linux pid) whose title matches."""
    found = run_tool(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", title_regex], 30, check=False)
    return found.stdout.decode().split()


def windows_path(path):
    """The Windows path under which a Wine program sees a Linux path (Z: is /)."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


# ------------------------------------------------------------------------------------------ probe

class ProbeError(HarnessError):
    def __init__(self, reply):
        super().__init__(f"probe {reply['query']} {reply['args']}: {reply['error']}: {reply['message']}")
        self.error = reply["error"]  # no-window, no-control, no-msgbox, timeout, failed, usage


class Probe:
    """probe.exe with a fixed target window (see tests/e2e/helpers/probe.cpp for the queries)."""

    def __init__(self, title=TITLE_PREFIX, window_class=None, hwnd=None, form=None, timeout_ms=5000):
        self.options = []
        if hwnd is not None:
            self.options += ["--hwnd", str(hwnd)]
        elif window_class is not None:
            self.options += ["--class", window_class]
        else:
            self.options += ["--title", title]
        if form is not None:
            self.options += ["--form", form]
        self.options += ["--timeout", str(timeout_ms)]

    def replies(self, *query_words):
        """Runs the queries in one probe process; one dict per query (ok, value or error, message)."""
        probe = helper_path("probe")
        if not probe.exists():
            raise HarnessError(f"{probe} is missing: build the mingw preset")
        result = run_tool(["wine", str(probe), *self.options, *map(str, query_words)], PROBE_TIMEOUT, check=False)
        if result.returncode == 2:
            raise HarnessError(f"probe usage error: {result.stderr.decode(errors='replace')}")
        lines = [line for line in result.stdout.decode("utf-8").splitlines() if line.startswith("{")]
        return [json.loads(line) for line in lines]

    def value(self, *query_words):
        """The value of a single query; ProbeError when it failed."""
        (reply,) = self.replies(*query_words)
        if not reply["ok"]:
            raise ProbeError(reply)
        return reply["value"]


class TextWatch(driver.TextWatch):
    """A probe looking at a control every millisecond until it shows a text; its clock is GetTickCount(), the
    clock of the click target's message times."""

    def __init__(self, probe, name, expected, timeout):
        self.timeout = timeout
        command = ["wine", str(helper_path("probe")), *probe.options, "text", name, "wait-text", name, expected]
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        stdin=subprocess.DEVNULL)
        # The first answer comes when the probe has found the control; the watching starts right after it.
        if not self.process.stdout.readline():
            raise HarnessError(f"the probe watching {name} ended at once (exit code {self.process.wait()})")

    def ms(self):
        try:
            out, _ = self.process.communicate(timeout=self.timeout + PROBE_TIMEOUT)
        except subprocess.TimeoutExpired as e:
            self.process.kill()
            raise HarnessError("the probe watching a text did not end") from e
        reply = json.loads(out.decode("utf-8").splitlines()[-1])
        if not reply["ok"]:
            raise ProbeError(reply)
        return reply["value"]["tick"]


# ------------------------------------------------------------------------------------ programs

def _wine_user_dir():
    users = Path(os.environ["WINEPREFIX"]) / "drive_c" / "users"
    candidates = [d for d in users.iterdir() if d.name != "Public" and (d / "Documents").is_symlink()]
    if not candidates:
        raise HarnessError(f"no user folder with a Documents link in {users}")
    return candidates[0]


def point_documents_at(folder):
    """Makes the Wine user's Documents folder (CSIDL_PERSONAL) the given Linux folder."""
    link = _wine_user_dir() / "Documents"
    link.unlink()
    link.symlink_to(Path(folder).resolve(), target_is_directory=True)


class WineProgram(driver.Program):
    """A Windows program started under Wine, with its output in a log file."""

    def __init__(self, exe, args=(), log_path=None):
        self.exe = Path(exe)
        self.log_path = Path(log_path or ARTIFACTS_DIR / f"{self.exe.stem}.log")
        self.log_path.parent.mkdir(parents=True, exist_ok=True)
        self._log = open(self.log_path, "wb")
        # Output to a file, never a pipe: a wineserver started from here would hold a pipe open.
        self.process = subprocess.Popen(["wine", str(self.exe), *map(str, args)], stdout=self._log,
                                        stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        """The program's exit code once it has ended; HarnessError if it is still running after timeout s."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired as e:
            raise HarnessError(f"{self.exe.name} still running {timeout:.0f} s later") from e

    def stop(self):
        if self.running():
            self.process.kill()
            self.process.wait(30)
        self._log.close()


def read_out(x, y):
    """The capture overlay's read-out at x, y."""
    return f" X轴 水平坐标：{x}\r\n Y轴 垂直坐标：{y}\r\n\r\n请再次单击自动写入坐标！"


class Vornick(driver.Vornick, WineProgram):
    """The real vornick.exe, with its own Documents folder (where it keeps its settings file).

    Only one Vornick at a time: the Documents folder is the Wine user's, shared by the prefix.
    """

    OK_BUTTON = "OK"  # Wine's own caption

    def __init__(self, documents, exe=None, log_path=None):
        self.documents = Path(documents)
        self.documents.mkdir(parents=True, exist_ok=True)
        point_documents_at(self.documents)
        super().__init__(exe or exe_path(), log_path=log_path)
        self.probe = Probe()
        self.x_window = None

    # -------------------------------------------------------------------- the window

    def wait_window(self, timeout=WINDOW_TIMEOUT):
        """Waits until the main window is mapped and answers the probe; returns its X window id."""
        def mapped():
            if not self.running():
                raise AssertionError(f"vornick.exe exited with {self.process.returncode} before its window appeared")
            found = find_x_windows(self.process.pid, f"^{TITLE_PREFIX}")
            return found[0] if found else None
        self.x_window = wait_until(mapped, timeout, "the main window to appear")
        wait_until(lambda: self.probe.value("window")["visible"], timeout, "the main window to answer the probe")
        # The probe finds the window by its title: a second Vornick would make that ambiguous.
        others = [w for w in self.windows(TITLE_PREFIX) if w["class"] != "#32770"]
        if len(others) != 1:
            raise HarnessError(f"{len(others)} Vornick windows are open; the tests expect one at a time: {others}")
        return self.x_window

    def window(self):
        """The main window's state: title, rect, client, visible, enabled, minimised, topmost, foreground ..."""
        return self.probe.value("window")

    def title(self):
        return self.window()["title"]

    def minimised(self):
        return self.window()["minimised"] == 1

    def on_top(self):
        return self.window()["topmost"] == 1

    def shown(self):
        window = self.window()
        return window["visible"] == 1 and window["minimised"] == 0

    def wait_minimised(self, timeout=PROBE_TIMEOUT):
        wait_until(self.minimised, timeout, "the main window to minimise")

    def wait_restored(self, box, timeout=PROBE_TIMEOUT):
        wait_until(lambda: not self.minimised() and self.frame_box() == box, timeout,
                   f"the window to come back at {box}")

    def x_geometry(self):
        """(left, top, width, height) of the X window (the client and menu bar, without the frame), from xwininfo."""
        out = run_tool(["xwininfo", "-id", self.x_window], 30).stdout.decode()
        fields = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def frame_box(self):
        """(left, top, right, bottom) of the window with its window-manager frame, on the screen."""
        left, top, width, height = self.x_geometry()
        extents = run_tool(["xprop", "-id", self.x_window, "_NET_FRAME_EXTENTS"], 30, check=False).stdout.decode()
        try:
            frame_left, frame_right, frame_top, frame_bottom = (int(v) for v in extents.split("=")[1].split(","))
        except (IndexError, ValueError):
            frame_left = frame_right = frame_top = frame_bottom = 0
        return (left - frame_left, top - frame_top, left + width + frame_right, top + height + frame_bottom)

    # -------------------------------------------------------------------- controls, by form name

    def text(self, name):
        return self.probe.value("text", name)

    def set_text(self, name, text):
        self.probe.value("set-text", name, text)

    def set_texts(self, texts):
        """Sets several texts ({name: text}) in one probe run."""
        if not texts:
            return
        replies = self.probe.replies(*[w for name, text in texts.items() for w in ("set-text", name, text)])
        for reply in replies:
            if not reply["ok"]:
                raise ProbeError(reply)

    def checked(self, name):
        return self.probe.value("checked", name) == 1

    def selected(self, name):
        return self.probe.value("selected", name)

    def select(self, name, index):
        self.probe.value("select", name, index)

    def visible(self, name):
        return self.probe.value("visible", name) == 1

    def enabled(self, name):
        return self.probe.value("enabled", name) == 1

    def rect(self, name):
        """[left, top, right, bottom] of a control on the screen."""
        return self.probe.value("rect", name)

    def control_box(self, name):
        return tuple(self.rect(name))

    def control(self, name):
        return self.probe.value("control", name)

    def texts(self, *names):
        """Several texts read in one probe run: {name: text}."""
        replies = self.probe.replies(*[w for name in names for w in ("text", name)])
        for reply in replies:
            if not reply["ok"]:
                raise ProbeError(reply)
        return {name: reply["value"] for name, reply in zip(names, replies)}

    def watch_text(self, name, expected, timeout=PROBE_TIMEOUT):
        """A probe that looks at the control every millisecond; returns once it is looking."""
        return TextWatch(Probe(timeout_ms=int(timeout * 1000)), name, expected, timeout)

    # -------------------------------------------------------------------- acting

    def press(self, name):
        """Clicks a button or check box by message (BM_CLICK, posted: returns at once, even during a run)."""
        self.probe.value("click", name)

    def menu(self, pop_up, item):
        """WM_COMMAND with the item's ID, posted: another process cannot read a Wine program's menu."""
        self.probe.value("menu", item)

    def activate(self):
        """Gives the main window the focus, as clicking its title bar would."""
        xdotool("windowactivate", "--sync", self.x_window)

    def type_into(self, name, text):
        self.click_control(name)
        press_keys("End", "shift+Home")
        self.type_text(text)
        self.wait_text(name, text)

    def key(self, *keys, activate=True):
        """Real key presses (xdotool names: alt+a, Escape, Return), by default with the main window focused
        first; activate=False sends them to whichever window has the focus (say, during a minimised run)."""
        if activate:
            self.activate()
        press_keys(*keys)

    def type_text(self, text):
        """Types ASCII text into the focused control."""
        xdotool("type", "--delay", 20, text)

    def emergency_stop(self, target):
        """Keys reach Wine (and Vornick's Alt+A) only while a Wine window has the X focus, and with Vornick
        minimised openbox may leave the focus on a window of its own: the target gets it first."""
        target.focus()
        press_keys("alt+a")

    # -------------------------------------------------------------------- other windows

    def windows(self, title_prefix=""):
        """Visible top-level windows (of any program) whose title starts with the prefix."""
        return self.probe.value("windows", title_prefix)

    def other_windows(self):
        """Vornick's visible top-level windows other than the main one (an overlay, a message box ...);
        read or drive one with Probe(hwnd=w["hwnd"])."""
        main = self.window()
        return [w for w in self.windows("") if w["pid"] == main["pid"] and w["hwnd"] != main["hwnd"]]

    def message_box(self, title, timeout=PROBE_TIMEOUT):
        box = wait_until(lambda: self.probe.value("msgbox", title), timeout, f"message box {title!r}")
        return {**box, "owned": box["owner"] == self.window()["hwnd"]}

    def no_message_box(self, title):
        try:
            self.probe.value("msgbox", title)
        except ProbeError as e:
            if e.error == "no-msgbox":
                return True
            raise
        return False

    def save_refused_details(self):
        return [SETTINGS_FILE_NAME]

    def press_ok(self, box):
        title = box["title"]
        self.probe.value("msgbox-ok", title)
        wait_until(lambda: self.no_message_box(title), PROBE_TIMEOUT, f"message box {title!r} to close")

    # -------------------------------------------------------------------- closing

    def close(self):
        """Closes the main window with WM_CLOSE, as the close box would."""
        self.probe.value("close")

    def stop(self):
        if self.running():
            try:
                self.close()
                self.wait_exit(10)
            except HarnessError:
                pass
        WineProgram.stop(self)

    # -------------------------------------------------------------------- screenshots

    def screenshot(self, path):
        return screen.capture(path, self.frame_box())

    # -------------------------------------------------------------------- the capture overlay

    def overlay(self):
        """The overlay's top-level window as the probe sees it, None while it is closed."""
        found = [w for w in self.other_windows() if w["class"] == OVERLAY_CLASS]
        return found[0] if found else None

    def overlay_open(self):
        return self.overlay() is not None

    def overlay_probe(self):
        """A probe for the overlay's controls (its form: capture)."""
        return Probe(hwnd=wait_until(self.overlay, PROBE_TIMEOUT, "the capture overlay")["hwnd"], form="capture")

    def wait_overlay_at(self, x, y, shot=None):
        """The read-out (a 100 ms tick) shows the point: by then every input before the move has been handled."""
        overlay = self.overlay_probe()
        wait_until(lambda: overlay.value("text", "编辑框1") == read_out(x, y), 30, f"the read-out of ({x}, {y})")
        if shot is not None:
            screen.capture(shot)

    def escape_overlay(self):
        # The lines cross under the pointer: the X window there is the overlay's. openbox may have given the
        # focus elsewhere when the main window minimised.
        overlay_x_window = xdotool("getmouselocation", "--shell").split("WINDOW=")[1].split()[0]
        xdotool("windowactivate", "--sync", overlay_x_window)
        press_keys("Escape")


class ClickTarget(driver.ClickTarget, WineProgram):
    """tests/e2e/helpers/click_target.exe: a frameless window at box = (left, top, width, height) on the
    screen that records every mouse button message it gets. Keep it clear of Vornick's window."""

    TITLE = "Vornick click target"

    def __init__(self, events_path, box=(10, 10, 360, 360), log_path=None):
        self.events_path = Path(events_path)
        self.box = box
        super().__init__(helper_path("click_target"), [windows_path(self.events_path), *box], log_path=log_path)

    def wait_window(self, timeout=WINDOW_TIMEOUT):
        def shown():
            if not self.running():
                raise AssertionError(f"click_target.exe exited with {self.process.returncode}; see {self.log_path}")
            return find_x_windows(self.process.pid, f"^{self.TITLE}$")
        self.x_window = wait_until(shown, timeout, "the click target's window")[0]
        return self.x_window

    def focus(self):
        """Gives the target the keyboard focus. Keys reach Wine (and Vornick's Alt+A) only while a Wine window
        has the X focus, and with Vornick minimised openbox may leave the focus on a window of its own."""
        xdotool("windowfocus", "--sync", self.x_window)

    def point(self, x, y):
        """Screen coordinates of a point given relative to the target's top-left corner."""
        return self.box[0] + x, self.box[1] + y

    def raw_events(self):
        """Every button message so far as the target wrote it: dicts with t_ms, event (down, up, dblclk),
        button (left, right, middle), x, y (client), screen_x, screen_y, message_time (the tick count when the
        input was made)."""
        if not self.events_path.exists():
            return []
        lines = self.events_path.read_text().splitlines()
        return [json.loads(line) for line in lines if line.endswith("}")]

    def events(self):
        # A double-click message stands for the second press of a close pair.
        return [{"event": "release" if e["event"] == "up" else "press", "button": BUTTONS[e["button"]],
                 "root_x": e["screen_x"], "root_y": e["screen_y"], "ms": e["message_time"],
                 "received_ms": e["t_ms"]} for e in self.raw_events()]

    def mark(self, timeout=PROBE_TIMEOUT):
        # Queued behind any click still on its way, so when it shows, they have arrived too.
        markers = len(self.presses(MIDDLE))
        click_at(*self.point(2, 2), button=MIDDLE)
        return wait_until(lambda: self.presses(MIDDLE)[markers:], timeout, "the middle click to arrive")[0]


# ------------------------------------------------------------------------------------ test case

class TestCase(driver.VornickTestCase):
    build = "windows"
    artifacts_root = ARTIFACTS_DIR
    required_env = ("WINEPREFIX", "DISPLAY")

    def start_helper(self, name, *args):
        """Starts a helper exe (tests/e2e/helpers/NAME.cpp) under Wine."""
        return self.stopped_after_test(WineProgram(helper_path(name), args, log_path=self.artifacts / f"{name}.log"))

    def start_click_target(self, box=(10, 10, 360, 360)):
        target = self.stopped_after_test(
            ClickTarget(self.work_dir / "clicks.jsonl", box, log_path=self.artifacts / "click_target.log"))
        target.wait_window()
        return target

    def start_vornick(self, settings=None):
        driver.require_program(exe_path())
        documents = Path(tempfile.mkdtemp(prefix="documents-", dir=self.work_dir))
        if settings is not None:
            (documents / SETTINGS_FILE_NAME).write_bytes(settings)
        app = self.stopped_after_test(Vornick(documents, log_path=self.artifacts / "vornick.log"))
        app.wait_window()
        return app
