"""Drives the native Linux vornick the way a person would, and reads what a person would see.

Runs inside the session that scripts/e2e-linux makes (scripts/lib/x11-session: DISPLAY with openbox, a session
bus and the accessibility bus). Two ways in:
  - as a person: xdotool moves, clicks and keys on the real window (click_control, menu, key);
  - as a screen reader: AT-SPI, which reads labels, edit boxes, check boxes and combo boxes and sets the
    texts of edit boxes (text, set_text, checked, selected ...).
Controls are named as in the program's form ("X坐标1", "状态标签"); AT-SPI does not expose those names,
so each is found by its role and its place in the window (CONTROLS below).

    class MyTest(LinuxTestCase):
        def test_something(self):
            app = self.start_vornick()        # fresh HOME (empty Documents); window and controls waited for
            app.set_text("X坐标1", "300")
            app.click_control("一键清空")
            app.wait_text("状态标签", "坐标已清空！")
            app.close()
            self.assertEqual(app.wait_exit(), 0)
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
from Xlib import X, display as xdisplay, protocol  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

HERE = Path(__file__).resolve().parent
# screen.py and settings_file.py, shared with the Wine tests; after this folder, whose test modules bear
# the same names as theirs.
sys.path.append(str(HERE.parent))
import desktop  # noqa: E402
import screen  # noqa: E402
from desktop import HarnessError, click_at, mouse_click, mouse_move, run_tool, xdotool  # noqa: E402

REPO = HERE.parents[2]
BUILD_DIR = Path(os.environ.get("VORNICK_BUILD_DIR", REPO / "build" / "linux"))
ARTIFACTS_DIR = Path(os.environ.get("VORNICK_ARTIFACTS", REPO / "build" / "e2e-artifacts" / "linux"))
TITLE_PREFIX = "Vornick："
SETTINGS_FILE_NAME = "重要配置.ini"
PYTHON = "/usr/bin/python3"  # the one with gi and python-xlib

# Generous: the machine is shared; every wait polls and returns as soon as it can.
WINDOW_TIMEOUT = 60.0
WAIT_TIMEOUT = 60.0
EXIT_TIMEOUT = 30.0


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


def work_area():
    """(left, top, width, height) of the desktop's work area (the screen less openbox's margins)."""
    out = run(["xprop", "-root", "_NET_WORKAREA"])
    return tuple(int(v) for v in out.split("=")[1].split(",")[:4])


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

class Program:
    """A program started with its own environment, its output in a log file."""

    def __init__(self, command, env, log_path):
        self.name = Path(command[0]).name if command[0] != PYTHON else Path(command[1]).name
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


class ClickTarget(Program):
    """click_target.py: a frameless window at box = (left, top, width, height) on the screen that records
    every button press and release it gets. Keep it clear of Vornick's window (centred on the screen)."""

    def __init__(self, events_path, box, env, log_path):
        self.events_path = Path(events_path)
        self.box = box
        super().__init__([PYTHON, HERE / "click_target.py", self.events_path, *box], env, log_path)

    def wait_ready(self, timeout=WINDOW_TIMEOUT):
        def ready():
            if not self.running():
                raise AssertionError(f"click_target.py exited with {self.process.returncode}:\n{self.log()}")
            return self.events_path.exists() and self.events_path.read_text().startswith('"ready"')
        wait_until(ready, timeout, "the click target's window")

    def point(self, x, y):
        """Screen coordinates of a point given relative to the target's top-left corner."""
        return self.box[0] + x, self.box[1] + y

    def events(self):
        """Every event so far: dicts of event (press, release), button (1 left, 2 middle, 3 right), x, y,
        root_x, root_y, server_ms, received_ns."""
        if not self.events_path.exists():
            return []
        lines = self.events_path.read_text().splitlines()
        return [json.loads(line) for line in lines if line.startswith("{") and line.endswith("}")]

    def presses(self, button=None):
        """Presses, the harness's own middle-button markers left out unless asked for."""
        return [e for e in self.events() if e["event"] == "press"
                and (e["button"] == button if button is not None else e["button"] != 2)]

    def mark(self, timeout=WAIT_TIMEOUT):
        """A middle click of ours into the target's corner; returns it once it has arrived. The X server
        orders every event it delivers to a window, so every click made before this one has arrived too,
        and the marker's server_ms tells what came before and after."""
        markers = len(self.presses(2))
        click_at(*self.point(2, 2), button=2)
        return wait_until(lambda: self.presses(2)[markers:], timeout, "the middle click to arrive")[0]

    def wait_presses(self, count, timeout=WAIT_TIMEOUT):
        """Waits until at least count presses (not ours) have arrived; returns them."""
        return wait_until(lambda: len(self.presses()) >= count and self.presses(), timeout, f"{count} presses")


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
CLICK_KINDS = ["左键单击", "左键双击", "右键单击", "右键双击"]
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
    """(x, y, width, height) of an accessible on the screen."""
    r = node.get_extents(Atspi.CoordType.SCREEN)
    return r.x, r.y, r.width, r.height


def centre(node):
    x, y, w, h = extents(node)
    return x + w // 2, y + h // 2


def has_state(node, state):
    return node.get_state_set().contains(state)


def describe(node):
    return f"{node.get_role_name()} {node.get_name()!r} at {extents(node)}"


class Vornick(Program):
    """The real vornick, started with a HOME of its own (its Documents folder is where it keeps its table)."""

    def __init__(self, env, log_path):
        self.home = Path(env["HOME"])
        self.documents = self.home / "Documents"
        super().__init__([vornick_path()], env, log_path)
        self.x_window = None
        self.frame = None      # the main window's accessible
        self.controls = {}     # form name -> accessible

    @property
    def settings_path(self):
        return self.documents / SETTINGS_FILE_NAME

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

    def accessible_name(self, name):
        return self.node(name).get_name()

    def wait_text(self, name, expected, timeout=WAIT_TIMEOUT):
        """Waits until the control shows expected (a string, or a predicate on the text); returns the text."""
        return desktop.wait_text(self.text, name, expected, timeout, wait_until)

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

    def click_control(self, name, button=1):
        """A real mouse click in the middle of a control."""
        click_at(*centre(self.node(name)), button)

    def type_into(self, name, text):
        """Clicks into an edit box, selects what it holds and types ASCII text over it, as a person would."""
        self.click_control(name)
        press_keys("ctrl+a")
        xdotool("type", "--delay", 20, text)
        self.wait_text(name, text, timeout=10)

    def select(self, name, index):
        """Chooses a combo box's item as a person would: a click opens its list, then Home, Down index times
        and Return."""
        items = next((n for n in descendants(self.node(name)) if n.get_role() == Atspi.Role.LIST), None)
        if items is None:
            raise HarnessError(f"{name} shows no list of items over AT-SPI")
        self.click_control(name)
        wait_until(lambda: has_state(items, Atspi.StateType.SHOWING), 10, f"the list of {name} to open")
        press_keys("Home", *["Down"] * index, "Return")
        self.wait_text(name, CLICK_KINDS[index], timeout=10)

    def menu(self, pop_up, item):
        """Chooses a menu item with the mouse: the pop-up's title in the menu bar, then the item. Returns at
        once, also when the item opens a message box."""
        titles = [n for n in descendants(self.frame) if n.get_name() == pop_up
                  and n.get_role() in (Atspi.Role.MENU, Atspi.Role.MENU_ITEM)]
        if len(titles) != 1:
            raise HarnessError(f"{len(titles)} menus named {pop_up!r} in the menu bar")
        click_at(*centre(titles[0]))

        def shown_item():
            nodes = [n for n in descendants(self.application()) if n.get_name() == item
                     and n.get_role() == Atspi.Role.MENU_ITEM and has_state(n, Atspi.StateType.SHOWING)]
            return nodes[0] if nodes and extents(nodes[0])[2] > 0 else None
        click_at(*centre(wait_until(shown_item, 10, f"the menu item {item}")))

    def key(self, *keys):
        """Real key presses to the main window (focused first)."""
        self.activate()
        press_keys(*keys)

    # ------------------------------------------------------------------ message boxes

    def message_box(self, timeout=WAIT_TIMEOUT):
        """Waits for a message box (a second top-level window of the program); returns
        {"node", "title", "text", "buttons"}."""
        def shown():
            for window in self.top_windows():
                if window.get_role() in (Atspi.Role.ALERT, Atspi.Role.DIALOG):
                    nodes = list(descendants(window))
                    return {"node": window, "title": window.get_name(),
                            "text": [n.get_name() for n in nodes if n.get_role() in KIND_ROLES["label"]
                                     and n.get_name()],
                            "buttons": {n.get_name(): n for n in nodes if n.get_role() == Atspi.Role.PUSH_BUTTON}}
            return None
        return wait_until(shown, timeout, "a message box")

    def dismiss(self, box, button):
        """Presses a button of a message box (its "Press" action) and waits until the box has gone."""
        node = box["buttons"][button]
        node.do_action(0)
        wait_until(lambda: all(w.get_role() not in (Atspi.Role.ALERT, Atspi.Role.DIALOG) for w in self.top_windows()),
                   WAIT_TIMEOUT, "the message box to close")

    # ------------------------------------------------------------------ closing

    def close(self):
        """Closes the main window as its close button would."""
        ask_window_manager_to_close(self.x_window)

    def close_with_alt_f4(self):
        self.key("alt+F4")

    def stop(self):
        if self.running() and self.x_window:
            try:
                self.close()
                self.wait_exit(10)
            except HarnessError:
                pass
        super().stop()

    # ------------------------------------------------------------------ screenshots

    def screenshot(self, path):
        """A PNG of the window with its frame, once two looks in a row agree (painting has finished)."""
        previous = None
        for _ in range(20):
            screen.capture(path, self.frame_box())
            current = Path(path).read_bytes()
            if current == previous:
                break
            previous = current
            time.sleep(0.3)
        return Path(path)


# ---------------------------------------------------------------------- test case

class LinuxTestCase(unittest.TestCase):
    """A test on the session's display: an artifacts folder (build/e2e-artifacts/linux/<test>/), a scratch
    folder, and for the programs it starts a fresh HOME with an empty Documents folder and a runtime folder
    of their own. Everything it starts is stopped after it."""

    def setUp(self):
        for variable in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
            if not os.environ.get(variable):
                self.fail(f"{variable} is not set: run these tests through scripts/e2e-linux")
        self.artifacts = ARTIFACTS_DIR / self.id().split(".", 1)[-1]
        shutil.rmtree(self.artifacts, ignore_errors=True)
        self.artifacts.mkdir(parents=True)
        self.work_dir = Path(tempfile.mkdtemp(prefix="e2e-linux-", dir=os.environ.get("X11_SESSION_ROOT")))
        self.addCleanup(shutil.rmtree, self.work_dir, True)
        # The pointer starts away from every window: a click left at a target's place would be recorded.
        mouse_move(1270, 1010)

    def fresh_env(self):
        home = Path(tempfile.mkdtemp(prefix="home-", dir=self.work_dir))
        runtime = home / ".runtime"
        runtime.mkdir(mode=0o700)
        (home / "Documents").mkdir()
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        env.update(HOME=str(home), XDG_RUNTIME_DIR=str(runtime), XDG_CONFIG_HOME=str(home / ".config"),
                   XDG_CACHE_HOME=str(home / ".cache"), XDG_DATA_HOME=str(home / ".local" / "share"))
        return env

    def start_click_target(self, box=(10, 10, 360, 360)):
        handle, events = tempfile.mkstemp(prefix="clicks-", suffix=".jsonl", dir=self.work_dir)
        os.close(handle)
        target = ClickTarget(events, box, self.fresh_env(), self.artifacts / "click_target.log")
        self.addCleanup(target.stop)
        target.wait_ready()
        return target


class VornickTestCase(LinuxTestCase):
    """A test of the real build/linux/vornick. Skips when it has not been built, unless
    VORNICK_E2E_REQUIRE_EXE=1 (scripts/e2e-linux sets it once the program has an entry point), then fails."""

    def setUp(self):
        super().setUp()
        if not vornick_path().exists():
            message = f"{vornick_path()} has not been built"
            if os.environ.get("VORNICK_E2E_REQUIRE_EXE") == "1":
                self.fail(message)
            self.skipTest(message)

    def start_vornick(self, settings=None, wait=True):
        """Starts vornick with a fresh HOME whose Documents folder is empty or holds `settings` (the file's
        bytes), and waits for its window and controls."""
        env = self.fresh_env()
        if settings is not None:
            (Path(env["HOME"]) / "Documents" / SETTINGS_FILE_NAME).write_bytes(settings)
        app = Vornick(env, self.artifacts / "vornick.log")
        self.addCleanup(app.stop)
        if wait:
            app.wait_window()
        return app
