"""The Linux build's driver: the native vornick (driver.py's interface).

Runs inside the session that scripts/e2e-linux makes (scripts/lib/x11-session: DISPLAY with openbox, a
session bus and the accessibility bus). Two ways in:
  - as a person: xdotool moves, clicks and keys on the real window (click_control, menu, key);
  - as a screen reader: AT-SPI, which reads labels, edit boxes, check boxes and combo boxes and sets the
    texts of edit boxes (text, set_text, checked, selected ...).
AT-SPI does not expose the form's control names, so each control is found by its role and its place in the
window (CONTROLS below). Besides the interface it offers what only X11 shows: the overlay's windows and
shape, _NET_WM_STATE, the work area, accessible names.
"""

import errno
import json
import os
import subprocess
import tempfile
import time
from pathlib import Path

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
from Xlib import X, display as xdisplay, protocol  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

import desktop  # noqa: E402
import driver  # noqa: E402
import screen  # noqa: E402
from desktop import HarnessError, click_at, run_tool, work_area, xdotool  # noqa: E402,F401
from driver import (CLICK_KINDS, EXIT_TIMEOUT, LEFT, MIDDLE, REPO, SETTINGS_FILE_NAME, TITLE_PREFIX,  # noqa: E402
                    WAIT_TIMEOUT, WINDOW_TIMEOUT)

HERE = Path(__file__).resolve().parent
BUILD_DIR = Path(os.environ.get("VORNICK_BUILD_DIR", REPO / "build" / "linux"))
ARTIFACTS_DIR = Path(os.environ.get("VORNICK_ARTIFACTS", REPO / "build" / "e2e-artifacts" / "linux"))
PYTHON = "/usr/bin/python3"  # the one with gi and python-xlib


def vornick_path():
    return Path(os.environ.get("VORNICK_BIN", BUILD_DIR / "vornick"))


def wait_until(condition, timeout, what, interval=0.1):
    """desktop.wait_until, where an AT-SPI error inside condition (the program busy) counts as not yet too."""
    return desktop.wait_until(condition, timeout, what, interval, not_yet=(HarnessError, GLib.Error))


def run(command, timeout=30, check=True):
    """Runs a command; its stdout as text."""
    return run_tool(command, timeout, check).stdout.decode(errors="replace").strip()


def click_before_anyone_sees_the_move(x, y, button=1):
    """Moves the pointer to x, y and clicks there while the X server serves no other client, so no program
    can react to the move (a crosshair following the pointer) before the press has landed: the press goes
    where a person's quick click can go, under lines that lag behind the mouse."""
    connection = xdisplay.Display()
    try:
        connection.grab_server()
        xtest.fake_input(connection, X.MotionNotify, x=x, y=y)
        xtest.fake_input(connection, X.ButtonPress, button)
        xtest.fake_input(connection, X.ButtonRelease, button)
        connection.ungrab_server()
        connection.sync()
    finally:
        connection.close()


def press_keys(*keys):
    """Key presses (xdotool names: alt+a, Escape, Return, Down) to whichever window has the focus."""
    xdotool("key", "--clearmodifiers", *keys)


def x_geometry(window):
    """(left, top, width, height) of an X window on the screen, without its frame (xwininfo)."""
    out = run(["xwininfo", "-id", window])
    fields = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
    return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
            int(fields["Width"]), int(fields["Height"]))


def frame_extents(window):
    """(left, right, top, bottom) of the window manager's frame around an X window; zeros without one."""
    out = run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], check=False)
    try:
        return tuple(int(v) for v in out.split("=")[1].split(","))
    except (IndexError, ValueError):
        return (0, 0, 0, 0)


def net_wm_state(window):
    """The _NET_WM_STATE atoms of an X window, e.g. {"_NET_WM_STATE_ABOVE"}."""
    out = run(["xprop", "-id", window, "_NET_WM_STATE"], check=False)
    return {a.strip() for a in out.split("=", 1)[1].split(",")} if "=" in out else set()


def override_redirect_windows(pid):
    """(window id, (left, top, width, height)) of the mapped windows of a program that bypass the window
    manager (an overlay, a menu), found among the root's children by _NET_WM_PID."""
    connection = xdisplay.Display()
    try:
        pid_atom = connection.intern_atom("_NET_WM_PID")
        found = []
        for window in connection.screen().root.query_tree().children:
            try:
                attributes = window.get_attributes()
                owner = window.get_full_property(pid_atom, X.AnyPropertyType)
                if (attributes.override_redirect and attributes.map_state == X.IsViewable and owner
                        and owner.value[0] == pid):
                    geometry = window.get_geometry()
                    found.append((window.id, (geometry.x, geometry.y, geometry.width, geometry.height)))
            except Exception:  # gone meanwhile
                continue
        return found
    finally:
        connection.close()


def ask_window_manager_to_close(window):
    """What the title bar's close button does: _NET_CLOSE_WINDOW to the root window; the window manager then
    sends the program WM_DELETE_WINDOW. Works on a minimised window too."""
    connection = xdisplay.Display()
    try:
        root = connection.screen().root
        message = protocol.event.ClientMessage(
            window=connection.create_resource_object("window", int(window, 0)),
            client_type=connection.intern_atom("_NET_CLOSE_WINDOW"),
            data=(32, [X.CurrentTime, 2, 0, 0, 0]))
        root.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        connection.sync()
    finally:
        connection.close()


# ---------------------------------------------------------------------- programs

def server_time():
    """The X server's time now (ms, its clock of event time stamps): the stamp of a property change of ours."""
    connection = xdisplay.Display()
    try:
        window = connection.screen().root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent,
                                                        event_mask=X.PropertyChangeMask)
        atom = connection.intern_atom("VORNICK_E2E_CLOCK")
        window.change_property(atom, atom, 8, b"t")
        while True:
            event = connection.next_event()
            if event.type == X.PropertyNotify:
                return event.time
    finally:
        connection.close()


class TextWatch(driver.TextWatch):
    """Looks at a control over AT-SPI until it shows a text, and takes the time right then on the clock of the
    click target's stamps (the program's clock_ms)."""

    def __init__(self, app, name, expected, timeout):
        self.app, self.name, self.expected, self.timeout = app, name, expected, timeout

    def ms(self):
        self.app.wait_until(lambda: self.app.text(self.name) == self.expected, self.timeout,
                            f"{self.name} to show {self.expected!r}", interval=0.002)
        return self.app.clock_ms()


class Program(driver.Program):
    """A program started with its own environment, its output in a log file."""

    def __init__(self, command, env, log_path):
        self.name = Path(command[0]).name if command[0] != PYTHON else Path(command[1]).name
        self.env = env
        self.log_path = Path(log_path)
        self.log_path.parent.mkdir(parents=True, exist_ok=True)
        self._log = open(self.log_path, "wb")
        self.process = subprocess.Popen([str(c) for c in command], env=env, stdout=self._log,
                                        stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        """The exit code once the program has ended (negative: killed by that signal); HarnessError if it
        is still running after timeout s."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired as e:
            raise HarnessError(f"{self.name} still running {timeout:.0f} s later") from e

    def log(self):
        if not self._log.closed:
            self._log.flush()
        return self.log_path.read_bytes().decode(errors="replace")

    def stop(self):
        if self.running():
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(10)
        self._log.close()


class ClickTarget(driver.ClickTarget, Program):
    """helpers/click_target.py: a native X window without a frame that records every button event it gets."""

    def __init__(self, events_path, box, env, log_path):
        self.events_path = Path(events_path)
        self.box = box
        super().__init__([PYTHON, HERE / "helpers" / "click_target.py", self.events_path, *box], env, log_path)

    def wait_ready(self, timeout=WINDOW_TIMEOUT):
        def ready():
            if not self.running():
                raise AssertionError(f"{self.name} exited with {self.process.returncode}:\n{self.log()}")
            return self.events_path.exists() and self.events_path.read_text().startswith('"ready"')
        wait_until(ready, timeout, "the click target's window")

    def raw_events(self):
        """Every event as the target wrote it: dicts of event (press, release), button, x, y (in the window),
        root_x, root_y, server_ms, received_ns."""
        if not self.events_path.exists():
            return []
        lines = self.events_path.read_text().splitlines()
        return [json.loads(line) for line in lines if line.startswith("{") and line.endswith("}")]

    def events(self):
        return [{**e, "ms": e["server_ms"], "received_ms": e["received_ns"] / 1e6} for e in self.raw_events()]

    def mark(self, timeout=WAIT_TIMEOUT):
        # The X server orders every event it delivers to a window.
        markers = len(self.presses(MIDDLE))
        click_at(*self.point(2, 2), button=MIDDLE)
        return wait_until(lambda: self.presses(MIDDLE)[markers:], timeout, "the middle click to arrive")[0]


# The controls the tests use, by their names in the program's form: (kind, left, top) in the client area.
ROW_TOPS = [197, 228, 259, 290, 321, 352, 383, 414, 445, 476]
COMBO_TOPS = [199, 229, 261, 292, 322, 353, 385, 416, 446, 477]
DELAY_TOPS = [198, 229, 260, 291, 322, 353, 384, 415, 446, 477]
CONTROLS = {
    "自动保存": ("label", 200, 0),
    "选择框1": ("check", 200, 24),
    "标签1": ("label", 312, 24),
    "保持最前": ("check", 364, 47),
    "自动最小化": ("check", 368, 69),
    "水平坐标": ("label", 107, 50),
    "状态标签": ("label", 3, 94),
    "X坐标总延时": ("edit", 290, 162),
    "一键填入": ("button", 364, 156),
    "一键清空": ("button", 364, 191),
    "循环次数编辑框": ("edit", 418, 232),
    "编辑框1": ("edit", 418, 257),
    "准星": ("picture", 0, 0),
    "关闭穿透": ("button", 364, 296),
    # Under 关闭穿透, hidden (a hidden widget has no place): found by its caption alone.
    "开启穿透": ("button", None, None),
    "启动": ("button", 364, 350),
    "标签3": ("label", 8, 512),
}
for _n in range(1, 11):
    CONTROLS[f"X坐标{_n}"] = ("edit", 74, ROW_TOPS[_n - 1])
    CONTROLS[f"Y坐标{_n}"] = ("edit", 142, ROW_TOPS[_n - 1])
    CONTROLS[f"X坐标指令{_n}"] = ("combo", 210, COMBO_TOPS[_n - 1])
    CONTROLS[f"X坐标延时{_n}"] = ("edit", 290, DELAY_TOPS[_n - 1])
# The captions of buttons and check boxes: where two could lie on one place, the caption tells them apart.
CAPTIONS = {"准星": "准星", "关闭穿透": "关闭穿透", "开启穿透": "开启穿透", "启动": "启动", "一键填入": "一键填入延时",
            "一键清空": "一键清空坐标", "选择框1": "自动保存坐标", "保持最前": "保持窗口最前", "自动最小化": "自动最小化"}
KIND_ROLES = {
    "label": {Atspi.Role.LABEL, Atspi.Role.STATIC},
    "edit": {Atspi.Role.TEXT, Atspi.Role.ENTRY},
    "button": {Atspi.Role.PUSH_BUTTON},
    "check": {Atspi.Role.CHECK_BOX},
    "combo": {Atspi.Role.COMBO_BOX},
    "picture": {Atspi.Role.FILLER},
}
PLACE_TOLERANCE = 4  # px: how far a widget may sit from its form place and still be that control

_atspi_ready = False


def atspi_init():
    global _atspi_ready
    if not _atspi_ready:
        Atspi.init()
        # Read everything afresh: cached names would need a main loop here to follow the program's changes.
        Atspi.get_desktop(0).set_cache_mask(Atspi.Cache.NONE)
        # A call into a program that is busy (a run without delays) gives up after this and is tried again.
        Atspi.set_timeout(3000, 15000)
        _atspi_ready = True


def descendants(node, depth=0):
    """Every accessible below node, depth first."""
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        yield child
        if depth < 12:
            yield from descendants(child, depth + 1)


def extents(node):
    """(x, y, width, height) of an accessible on the screen, in Qt's units (device-independent pixels: the
    screen's pixels divided by Qt's device pixel ratio)."""
    r = node.get_extents(Atspi.CoordType.SCREEN)
    return r.x, r.y, r.width, r.height


def has_state(node, state):
    return node.get_state_set().contains(state)


def describe(node):
    return f"{node.get_role_name()} {node.get_name()!r} at {extents(node)}"


class Vornick(driver.Vornick, Program):
    """The real vornick, started with a HOME of its own (its Documents folder is where it keeps its table)."""

    OK_BUTTON = "确定"  # Qt's Chinese caption

    def __init__(self, env, log_path, pixel_ratio=1):
        self.pixel_ratio = pixel_ratio  # Qt's device pixel ratio: screen pixels per unit of AT-SPI's places
        self.home = Path(env["HOME"])
        self.documents = self.home / "Documents"
        super().__init__([vornick_path()], env, log_path)
        self.x_window = None
        self.frame = None      # the main window's accessible
        self.controls = {}     # form name -> accessible

    def wait_until(self, condition, timeout, what, interval=0.1):
        return wait_until(condition, timeout, what, interval)

    def clock_ms(self):
        """Now on the click target's clock: the X server's."""
        return server_time()

    # ------------------------------------------------------------------ a person's mouse and keys

    def click_at(self, x, y, button=LEFT):
        click_at(x, y, button)

    def press_keys(self, *keys):
        """Key presses (xdotool names: alt+a, Escape, Return, Down) to whichever window has the focus."""
        press_keys(*keys)

    def type_text(self, text):
        xdotool("type", "--delay", 20, text)

    def click_control(self, name, button=LEFT):
        self.click_at(*self.centre(self.node(name)), button)

    # ------------------------------------------------------------------ the window

    def wait_window(self, timeout=WINDOW_TIMEOUT):
        """Waits until the main window is mapped and its controls are readable; returns its X window id."""
        atspi_init()

        def mapped():
            if not self.running():
                raise AssertionError(f"vornick exited with {self.process.returncode} before its window "
                                     f"appeared:\n{self.log()}")
            found = run(["xdotool", "search", "--onlyvisible", "--pid", self.pid, "--name", f"^{TITLE_PREFIX}"],
                        check=False).split()
            return found[0] if found else None
        self.x_window = wait_until(mapped, timeout, "the main window to appear")
        self.frame = wait_until(self._find_frame, timeout, "the main window over AT-SPI")
        wait_until(self._find_controls, timeout, "the main window's controls over AT-SPI")
        return self.x_window

    def application(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == self.pid:
                return app
        raise HarnessError(f"no accessible application with pid {self.pid}")

    def top_windows(self):
        """The program's top-level accessibles (the main window, a message box ...)."""
        app = self.application()
        return [w for w in (app.get_child_at_index(i) for i in range(app.get_child_count())) if w is not None]

    def _find_frame(self):
        frames = [w for w in self.top_windows() if w.get_name().startswith(TITLE_PREFIX)]
        return frames[0] if len(frames) == 1 else None

    def client_origin(self):
        """The screen point of the client area's top-left corner: below the menu bar."""
        x, y, _, _ = extents(self.frame)
        bars = [n for n in descendants(self.frame) if n.get_role() == Atspi.Role.MENU_BAR]
        if bars:
            _, bar_y, _, bar_height = extents(bars[0])
            y = bar_y + bar_height
        return x, y

    def _find_controls(self):
        origin_x, origin_y = self.client_origin()
        nodes = [(n, n.get_role(), extents(n)) for n in descendants(self.frame)]
        found = {}
        for name, (kind, left, top) in CONTROLS.items():
            candidates = [n for n, role, (x, y, _, _) in nodes
                          if role in KIND_ROLES[kind] and (left is None or (
                              abs(x - origin_x - left) <= PLACE_TOLERANCE
                              and abs(y - origin_y - top) <= PLACE_TOLERANCE))]
            if name in CAPTIONS:
                candidates = [n for n in candidates if n.get_name() == CAPTIONS[name]]
            if len(candidates) != 1 and left is None:
                raise HarnessError(f"{len(candidates)} accessibles {kind} captioned {CAPTIONS[name]!r}")
            if len(candidates) != 1:
                near = [describe(n) for n, role, (x, y, _, _) in nodes
                        if abs(x - origin_x - left) <= 20 and abs(y - origin_y - top) <= 20]
                raise HarnessError(f"{len(candidates)} accessibles for {name} ({kind} at {left},{top} from the "
                                   f"client's corner {origin_x},{origin_y}); near it: {near}")
            found[name] = candidates[0]
        self.controls = found
        return True

    def node(self, name):
        try:
            return self.controls[name]
        except KeyError:
            raise HarnessError(f"the driver knows no control {name!r}") from None

    def geometry(self):
        """(left, top, width, height) of the X window, without the frame."""
        return x_geometry(self.x_window)

    def frame_box(self):
        """(left, top, right, bottom) of the window with its frame, on the screen."""
        left, top, width, height = self.geometry()
        frame_left, frame_right, frame_top, frame_bottom = frame_extents(self.x_window)
        return (left - frame_left, top - frame_top, left + width + frame_right, top + height + frame_bottom)

    def title(self):
        return run(["xdotool", "getwindowname", self.x_window])

    def minimised(self):
        return "_NET_WM_STATE_HIDDEN" in net_wm_state(self.x_window)

    def shown(self):
        return self.viewable() and not self.minimised()

    def viewable(self):
        """True while the window is on the screen (mapped, and so is its frame)."""
        return "Map State: IsViewable" in run(["xwininfo", "-id", self.x_window])

    def wait_minimised(self, timeout=WAIT_TIMEOUT):
        """Waits until the window is minimised and gone from the screen (openbox animates it down first)."""
        wait_until(lambda: self.minimised() and not self.viewable(), timeout, "the window to minimise")

    def wait_restored(self, box, timeout=WAIT_TIMEOUT):
        """Waits until the window is back on the screen at box (frame_box()): openbox animates it back up
        from the bottom of the screen after the state says it is no longer minimised."""
        wait_until(lambda: not self.minimised() and self.viewable() and self.frame_box() == box, timeout,
                   f"the window to come back at {box}")

    def overlays(self):
        """The program's mapped windows that bypass the window manager: the capture overlay while it is open."""
        return override_redirect_windows(self.pid)

    def overlay_open(self):
        return bool(self.overlays())

    def wait_overlay_at(self, x, y, shot):
        """Waits until a screenshot (saved to shot) shows both lines through x, y across the work area and the
        read-out's red text beside them."""
        left, top, width, height = work_area()
        seen = []

        def drawn():
            screen.capture(shot)
            across = screen.rgb(shot, (left, y, left + width, y + 1))[0]
            down = [row[0] for row in screen.rgb(shot, (x, top, x + 1, top + height))]
            read_out = screen.rgb(shot, (x + 10, y + 5, min(x + 150, left + width), min(y + 60, top + height)))
            seen[:] = [sum(not red_ish(p) for p in across), sum(not red_ish(p) for p in down),
                       sum(red_ish(p) for row in read_out for p in row)]
            return seen[0] == 0 and seen[1] == 0 and seen[2] > 0
        try:
            wait_until(drawn, 60, f"red lines through ({x}, {y}) and the read-out", interval=0.2)
        except AssertionError as e:
            raise HarnessError(f"{e}: last seen {seen[0]} pixels not red across, {seen[1]} down, {seen[2]} red in "
                               f"the read-out; work area {work_area()}, pointer {xdotool('getmouselocation')} "
                               f"(see {shot})") from None

    def escape_overlay(self):
        # The overlay holds the keyboard while it is open.
        self.press_keys("Escape")

    def on_top(self):
        return "_NET_WM_STATE_ABOVE" in net_wm_state(self.x_window)

    # ------------------------------------------------------------------ reading controls

    def text(self, name):
        """What the control shows: an edit box's text, a label's or a button's caption, a combo box's item."""
        node = self.node(name)
        if CONTROLS[name][0] == "edit":
            return node.get_text(0, -1)
        return node.get_name()

    def texts(self, *names):
        return {name: self.text(name) for name in names}

    def checked(self, name):
        return has_state(self.node(name), Atspi.StateType.CHECKED)

    def selected(self, name):
        """The index of a combo box's click kind, from the item it shows."""
        return CLICK_KINDS.index(self.text(name))

    def visible(self, name):
        return has_state(self.node(name), Atspi.StateType.VISIBLE)

    def box_on_screen(self, node):
        """(left, top, right, bottom) of an accessible in screen pixels. Qt scales its places from the screen's
        origin, which is 0, 0 wherever the ratio is not 1 here (one monitor)."""
        x, y, width, height = extents(node)
        return tuple(round(v * self.pixel_ratio) for v in (x, y, x + width, y + height))

    def centre(self, node):
        left, top, right, bottom = self.box_on_screen(node)
        return (left + right) // 2, (top + bottom) // 2

    def control_box(self, name):
        return self.box_on_screen(self.node(name))

    def accessible_name(self, name):
        return self.node(name).get_name()

    def watch_text(self, name, expected, timeout=WAIT_TIMEOUT):
        return TextWatch(self, name, expected, timeout)

    # ------------------------------------------------------------------ acting

    def set_text(self, name, text):
        """Sets an edit box's text over AT-SPI (as a screen reader or a paste would), then reads it back."""
        node = self.node(name)
        if not node.set_text_contents(text):
            raise HarnessError(f"AT-SPI refused to set the text of {name}")
        self.wait_text(name, text, timeout=10)

    def set_texts(self, texts):
        for name, text in texts.items():
            self.set_text(name, text)

    def activate(self):
        """Gives the main window the focus, as clicking its title bar would."""
        xdotool("windowactivate", "--sync", self.x_window)

    def type_into(self, name, text):
        self.click_control(name)
        self.press_keys("ctrl+a")
        self.type_text(text)
        self.wait_text(name, text, timeout=10)

    def select(self, name, index):
        """Chooses a combo box's item as a person would: a click opens its list, then Home, Down index times
        and Return."""
        items = next((n for n in descendants(self.node(name)) if n.get_role() == Atspi.Role.LIST), None)
        if items is None:
            raise HarnessError(f"{name} shows no list of items over AT-SPI")
        self.click_control(name)
        wait_until(lambda: has_state(items, Atspi.StateType.SHOWING), 10, f"the list of {name} to open")
        self.press_keys("Home", *["Down"] * index, "Return")
        self.wait_text(name, CLICK_KINDS[index], timeout=10)

    def menu(self, pop_up, item):
        """Chooses a menu item with the mouse: the pop-up's title in the menu bar, then the item. Returns at
        once, also when the item opens a message box."""
        titles = [n for n in descendants(self.frame) if n.get_name() == pop_up
                  and n.get_role() in (Atspi.Role.MENU, Atspi.Role.MENU_ITEM)]
        if len(titles) != 1:
            raise HarnessError(f"{len(titles)} menus named {pop_up!r} in the menu bar")
        self.click_at(*self.centre(titles[0]))

        def shown_item():
            nodes = [n for n in descendants(self.application()) if n.get_name() == item
                     and n.get_role() == Atspi.Role.MENU_ITEM and has_state(n, Atspi.StateType.SHOWING)]
            return nodes[0] if nodes and extents(nodes[0])[2] > 0 else None
        self.click_at(*self.centre(wait_until(shown_item, 10, f"the menu item {item}")))

    def key(self, *keys):
        self.activate()
        self.press_keys(*keys)

    def emergency_stop(self, target):
        # The key grab takes Alt+A wherever the focus is.
        self.press_keys("alt+a")

    # ------------------------------------------------------------------ message boxes

    def message_box(self, title, timeout=WAIT_TIMEOUT):
        """A message box is a second top-level window of the program, of role alert."""
        def shown():
            for window in self.top_windows():
                if window.get_role() in (Atspi.Role.ALERT, Atspi.Role.DIALOG) and window.get_name() == title:
                    nodes = list(descendants(window))
                    buttons = {n.get_name(): n for n in nodes if n.get_role() == Atspi.Role.PUSH_BUTTON}
                    return {"node": window, "title": window.get_name(), "button_nodes": buttons,
                            "buttons": list(buttons),
                            "text": "\n".join(n.get_name() for n in nodes
                                              if n.get_role() in KIND_ROLES["label"] and n.get_name())}
            return None
        box = wait_until(shown, timeout, f"message box {title!r}")
        return {**box, "owned": self.owned_by_main_window(title)}

    def owned_by_main_window(self, title):
        """True when the program's X window of this title is transient for the main window."""
        found = run(["xdotool", "search", "--onlyvisible", "--pid", self.pid, "--name", f"^{title}$"],
                    check=False).split()
        owners = [run(["xprop", "-id", w, "WM_TRANSIENT_FOR"], check=False) for w in found]
        return any(o.endswith(hex(int(self.x_window))) for o in owners)

    def save_refused_details(self):
        return [str(self.settings_path), "原因：" + os.strerror(errno.EPERM)]

    def press_ok(self, box):
        """The button's "Press" action; waits until the box has gone."""
        box["button_nodes"][self.OK_BUTTON].do_action(0)
        wait_until(lambda: all(w.get_role() not in (Atspi.Role.ALERT, Atspi.Role.DIALOG) for w in self.top_windows()),
                   WAIT_TIMEOUT, "the message box to close")

    # ------------------------------------------------------------------ closing

    def close(self):
        """Closes the main window as its close button would."""
        ask_window_manager_to_close(self.x_window)

    def stop(self):
        if self.running() and self.x_window:
            try:
                self.close()
                self.wait_exit(10)
            except HarnessError:
                pass
        super().stop()

    # ------------------------------------------------------------------ screenshots

    def capture(self, path, box):
        """A PNG of the screen's box (left, top, right, bottom)."""
        return screen.capture(path, box)

    def screenshot(self, path):
        """A PNG of the window with its frame, once two looks in a row agree (painting has finished)."""
        previous = None
        for _ in range(20):
            self.capture(path, self.frame_box())
            current = Path(path).read_bytes()
            if current == previous:
                break
            previous = current
            time.sleep(0.3)
        return Path(path)


def red_ish(pixel):
    r, g, b = pixel
    return r >= 200 and g <= 60 and b <= 60


# ---------------------------------------------------------------------- test case

class TestCase(driver.VornickTestCase):
    """For the programs it starts, a fresh HOME with an empty Documents folder and a runtime folder each."""

    build = "linux"
    artifacts_root = ARTIFACTS_DIR
    required_env = ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")
    display = None    # a desktop.Display: the class's tests run on a display of their own (the same buses)
    program_env = {}  # added to the environment of the programs they start, e.g. {"QT_SCALE_FACTOR": "2"}

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if cls.display is not None:
            cls.enterClassContext(cls.display.session())

    def clock_ms(self):
        return server_time()

    def pixel_ratio(self):
        """Qt's device pixel ratio for the programs of this class: Xft.dpi / 96 times QT_SCALE_FACTOR."""
        dpi = self.display.xft_dpi if self.display is not None and self.display.xft_dpi else 96
        return dpi / 96 * float(self.program_env.get("QT_SCALE_FACTOR", 1))

    def fresh_env(self):
        home = Path(tempfile.mkdtemp(prefix="home-", dir=self.work_dir))
        runtime = home / ".runtime"
        runtime.mkdir(mode=0o700)
        (home / "Documents").mkdir()
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        env.update(HOME=str(home), XDG_RUNTIME_DIR=str(runtime), XDG_CONFIG_HOME=str(home / ".config"),
                   XDG_CACHE_HOME=str(home / ".cache"), XDG_DATA_HOME=str(home / ".local" / "share"),
                   **self.program_env)
        return env

    def start_click_target(self, box=(10, 10, 360, 360)):
        handle, events = tempfile.mkstemp(prefix="clicks-", suffix=".jsonl", dir=self.work_dir)
        os.close(handle)
        target = self.stopped_after_test(self.click_target(events, box))
        target.wait_ready()
        return target

    def click_target(self, events, box):
        return ClickTarget(events, box, self.fresh_env(), self.artifacts / "click_target.log")

    def start_vornick(self, settings=None):
        driver.require_program(vornick_path())
        env = self.fresh_env()
        if settings is not None:
            (Path(env["HOME"]) / "Documents" / SETTINGS_FILE_NAME).write_bytes(settings)
        app = self.stopped_after_test(self.vornick(env))
        app.wait_window()
        return app

    def vornick(self, env):
        return Vornick(env, self.artifacts / "vornick.log", self.pixel_ratio())
