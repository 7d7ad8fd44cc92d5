"""What an end-to-end test may ask of a build: the interface the drivers implement.

A scenario (tests/e2e/test_*.py) is written once against these classes and runs against any real program:
win32_driver.py drives vornick.exe under Wine (probe.exe reads and drives its controls by their form names),
linux_driver.py drives the native vornick (AT-SPI reads and sets its controls). Both act on the X display as
a person would (xdotool clicks and keys, desktop.py). wayland_driver.py drives the native vornick as a
Wayland client of sway (AT-SPI as on X11; a virtual pointer, wtype and sway's tree instead of the X display).
harness.py picks the build. What a build's system cannot do at all, its test case lists in `lacks`.

Controls are named as in the program's form (src/platform/control_names.h): "X坐标1", "状态标签", "启动" ...
Times of clicks are in ms on the click target's clock; compare them with ms_between.
"""

import abc
import os
import shutil
import tempfile
import unittest
from pathlib import Path

from desktop import HarnessError, mouse_click, mouse_move  # noqa: F401 (HarnessError: for the tests)

REPO = Path(__file__).resolve().parents[2]
TITLE_PREFIX = "Vornick："
SETTINGS_FILE_NAME = "重要配置.ini"
CLICK_KINDS = ["左键单击", "左键双击", "右键单击", "右键双击"]
LEFT, MIDDLE, RIGHT = 1, 2, 3  # buttons as X numbers them

# Generous: the machine is shared (and Wine slow); every wait polls and returns as soon as it can.
WINDOW_TIMEOUT = 60.0
WAIT_TIMEOUT = 60.0
EXIT_TIMEOUT = 30.0


def ms_between(earlier, later):
    """later - earlier for two 32-bit millisecond clocks (a tick count, the X server's time), across the wrap."""
    return (later - earlier + 2**31) % 2**32 - 2**31


class Program(abc.ABC):
    """A program a test started; stopped after the test."""

    @abc.abstractmethod
    def running(self): ...

    @abc.abstractmethod
    def wait_exit(self, timeout=EXIT_TIMEOUT):
        """The exit code once the program has ended; HarnessError if it still runs after timeout s."""

    @abc.abstractmethod
    def stop(self): ...


class ClickTarget(Program):
    """A window of another process at box = (left, top, width, height) on the screen that records every mouse
    button press and release it gets. Keep it clear of Vornick's window (centred on the screen)."""

    box = (10, 10, 360, 360)

    def point(self, x, y):
        """Screen coordinates of a point given relative to the target's top-left corner."""
        return self.box[0] + x, self.box[1] + y

    @abc.abstractmethod
    def events(self):
        """Every event so far, in order: dicts of event ("press", "release"), button (1 left, 2 middle,
        3 right), root_x, root_y (on the screen), ms (when the input was made, on the target's clock) and
        received_ms (when the target read it, on a clock of its own)."""

    def presses(self, button=None):
        """Presses, the harness's own middle-button markers left out unless asked for."""
        return [e for e in self.events() if e["event"] == "press"
                and (e["button"] == button if button is not None else e["button"] != MIDDLE)]

    @abc.abstractmethod
    def mark(self, timeout=WAIT_TIMEOUT):
        """A middle click of ours into the target's corner; returns its press once it has arrived: every
        click made before it has arrived too, and its ms tells what came before and after."""

    def wait_presses(self, count, timeout=WAIT_TIMEOUT):
        """Waits until at least count presses (not ours) have arrived; returns them."""
        from desktop import wait_until
        return wait_until(lambda: len(self.presses()) >= count and self.presses(), timeout, f"{count} presses")


class TextWatch(abc.ABC):
    @abc.abstractmethod
    def ms(self):
        """When the control showed the text, on the click target's clock (at most a few ms late);
        HarnessError when it did not show in time."""


class Vornick(Program):
    """The real program, started with a Documents folder of its own (where it keeps its settings file)."""

    OK_BUTTON = "OK"  # the caption of a message box's OK button in this build
    FIRST_STATUS = "当前状态：等待探测或手动填写坐标！"  # the status line at start-up

    documents: Path

    @property
    def settings_path(self):
        return self.documents / SETTINGS_FILE_NAME

    # ------------------------------------------------------------------ the main window

    @abc.abstractmethod
    def title(self): ...

    @abc.abstractmethod
    def frame_box(self):
        """(left, top, right, bottom) of the window with its window-manager frame, on the screen."""

    @abc.abstractmethod
    def minimised(self): ...

    @abc.abstractmethod
    def shown(self):
        """True while the window is on the screen: mapped, not minimised."""

    @abc.abstractmethod
    def on_top(self):
        """True while the window is kept above others."""

    @abc.abstractmethod
    def wait_minimised(self, timeout=WAIT_TIMEOUT):
        """Waits until the window is minimised and gone from the screen."""

    @abc.abstractmethod
    def wait_restored(self, box, timeout=WAIT_TIMEOUT):
        """Waits until the window is back on the screen at box (a frame_box() from before); where the
        compositor places a window shown again (Wayland), until it is back wherever that is: read places afresh
        after it."""

    @abc.abstractmethod
    def activate(self):
        """Gives the main window the focus, as clicking its title bar would."""

    # ------------------------------------------------------------------ controls, by form name

    @abc.abstractmethod
    def text(self, name):
        """What the control shows: an edit box's text, a label's or a button's caption, a combo box's item."""

    def texts(self, *names):
        return {name: self.text(name) for name in names}

    @abc.abstractmethod
    def set_text(self, name, text):
        """Sets an edit box's text (as a paste would), without typing."""

    def set_texts(self, texts):
        for name, text in texts.items():
            self.set_text(name, text)

    @abc.abstractmethod
    def checked(self, name):
        """A check box's state, True or False."""

    @abc.abstractmethod
    def selected(self, name):
        """The index of a click-kind box's item (CLICK_KINDS)."""

    @abc.abstractmethod
    def select(self, name, index):
        """Chooses a click-kind box's item."""

    @abc.abstractmethod
    def visible(self, name): ...

    @abc.abstractmethod
    def control_box(self, name):
        """(left, top, right, bottom) of a control on the screen."""

    def wait_text(self, name, expected, timeout=WAIT_TIMEOUT):
        """Waits until the control shows expected (a string, or a predicate on the text); returns the text."""
        import desktop
        return desktop.wait_text(self.text, name, expected, timeout, self.wait_until)

    def wait_until(self, condition, timeout, what, interval=0.2):
        """desktop.wait_until, with what counts as "not yet" for this driver."""
        import desktop
        return desktop.wait_until(condition, timeout, what, interval)

    @abc.abstractmethod
    def watch_text(self, name, expected, timeout=WAIT_TIMEOUT):
        """Starts watching the control for expected; the watch's ms() says when it showed (TextWatch)."""

    # ------------------------------------------------------------------ acting as a person

    def click_control(self, name, button=LEFT):
        """A real mouse click in the middle of a control."""
        from desktop import click_at
        left, top, right, bottom = self.control_box(name)
        click_at((left + right) // 2, (top + bottom) // 2, button)

    @abc.abstractmethod
    def type_into(self, name, text):
        """Clicks into an edit box, selects what it holds and types ASCII text over it."""

    @abc.abstractmethod
    def key(self, *keys):
        """Real key presses (xdotool names) to the main window, focused first."""

    @abc.abstractmethod
    def emergency_stop(self, target):
        """Alt+A as a person presses it while a run clicks the target."""

    @abc.abstractmethod
    def menu(self, pop_up, item):
        """Chooses a menu item (坐标保存读取 > 保存坐标); returns at once, also when it opens a message box."""

    @abc.abstractmethod
    def message_box(self, title, timeout=WAIT_TIMEOUT):
        """Waits for the program's message box with this title; returns {"title", "text" (its lines joined by
        newlines), "buttons" (captions), "owned" (True when its owner is the main window; None where the
        window system does not tell)}."""

    @abc.abstractmethod
    def save_refused_details(self):
        """What the message about a save that the (immutable) Documents folder refused names, in this build's
        words: the file, and the reason where the build's system gives one."""

    @abc.abstractmethod
    def press_ok(self, box):
        """Presses the OK button of a message box and waits until the box has gone."""

    @abc.abstractmethod
    def close(self):
        """Closes the main window as its close button would."""

    def close_with_alt_f4(self):
        self.key("alt+F4")

    @abc.abstractmethod
    def screenshot(self, path):
        """A PNG of the window with its frame, once it has finished painting; returns the path."""

    # ------------------------------------------------------------------ the capture overlay

    @abc.abstractmethod
    def overlay_open(self): ...

    @abc.abstractmethod
    def wait_overlay_at(self, x, y, shot):
        """Waits until the overlay has followed the pointer to x, y (screenshot saved to shot)."""

    @abc.abstractmethod
    def escape_overlay(self):
        """Esc, as a person presses it over the open overlay."""


class VornickTestCase(unittest.TestCase):
    """A test on the session's display: an artifacts folder (<artifacts>/<test>/) and a scratch folder per
    test; every program it starts is stopped after it. Each driver module subclasses it with what starts its
    build's programs; harness.py picks one."""

    build = None           # "windows", "linux", "wayland" (in sway) or "kwin" (the Wayland build in KWin)
    artifacts_root = None  # the build's artifacts folder
    required_env = ("DISPLAY",)
    # What the build's window system cannot do, with why: {"keep on top": "reason", ...}. A scenario that
    # needs one of them asks for it with needs(); see each driver for the names it lists.
    lacks = {}
    # How far the clicks' stamps may stray from when they were sent: whole-ms stamps, and the receiving
    # side (X server, Wine, compositor) stamps a click when it handles it, so a first click handled 2 ms
    # late on a busy machine makes the next ones look 2 ms early (seen under Wine and in KWin).
    stamp_slack_ms = 3

    def setUp(self):
        for variable in self.required_env:
            if not os.environ.get(variable):
                self.fail(f"{variable} is not set: run the end-to-end tests through scripts/e2e, scripts/e2e-linux, "
                          f"scripts/e2e-wayland or scripts/test")
        self.artifacts = self.artifacts_root / self.id().split(".", 1)[-1]
        shutil.rmtree(self.artifacts, ignore_errors=True)
        self.artifacts.mkdir(parents=True)
        self.work_dir = Path(tempfile.mkdtemp(prefix="e2e-", dir=os.environ.get("X11_SESSION_ROOT")))
        self.addCleanup(shutil.rmtree, self.work_dir, True)
        # The pointer starts away from every window: a click left at a target's place would be recorded.
        self.park_pointer()

    def park_pointer(self):
        mouse_move(1270, 1010)

    def move_pointer(self, x, y):
        mouse_move(x, y)

    def click(self, button=LEFT):
        """A person's click where the pointer is."""
        mouse_click(button)

    def click_at(self, x, y, button=LEFT, count=1):
        """A person's click at a point of the screen, count times 50 ms apart (2 makes a double click)."""
        mouse_move(x, y)
        mouse_click(button, count)

    def needs(self, feature):
        """Skips the test where the build's window system cannot do `feature` (a name in `lacks`)."""
        if feature in self.lacks:
            self.skipTest(f"{feature}: {self.lacks[feature]}")

    def clock_ms(self):
        """Now on the click target's clock (the ms of its events)."""
        raise NotImplementedError

    def stopped_after_test(self, program):
        self.addCleanup(program.stop)
        return program

    def start_vornick(self, settings=None):
        """Starts the program with an empty Documents folder (or one holding `settings`, the file's bytes) and
        waits for its window and controls; returns a Vornick."""
        raise NotImplementedError

    def start_click_target(self, box=(10, 10, 360, 360)):
        """Starts a click target and waits for its window; returns a ClickTarget."""
        raise NotImplementedError


def require_program(path):
    """Skips a test when the program has not been built, unless VORNICK_E2E_REQUIRE_EXE=1 (the scripts set it
    once the program has an entry point), then fails."""
    if not Path(path).exists():
        message = f"{path} has not been built"
        if os.environ.get("VORNICK_E2E_REQUIRE_EXE") == "1":
            raise AssertionError(message)
        raise unittest.SkipTest(message)

