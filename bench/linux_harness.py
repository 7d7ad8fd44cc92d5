"""What the Linux benchmarks run on: the X display (python3-xlib), the recorder window, xdotool, openbox's
bindings, and the native vornick driven as a person would (its table from the settings file, real clicks).

Time: CLOCK_MONOTONIC (common.monotonic_us) throughout: the program's click trace, the recorder's lines and
the harness's readings are one time line.
"""

import os
import re
import select
import signal
import subprocess
import time
from pathlib import Path

from Xlib import X, Xatom, display as xdisplay
from Xlib.protocol import event as xevent

from common import REPO, monotonic_us

BUILD = Path(os.environ.get("VORNICK_LINUX_BUILD", REPO / "build" / "linux-release"))
TITLE_PREFIX = "Vornick："
SETTINGS_NAME = "重要配置.ini"
# The form at 96 DPI (src/app/main_form.cpp): the client area below the menu bar is this high.
FORM_CLIENT_HEIGHT = 603 - 2 * 3 - 19 - 19
START_BUTTON = (364 + 56, 350 + 24)
LOOP_COUNT_BOX = (418 + 28, 232 + 12)
AUTO_SAVE_BOX = (200 + 20, 24 + 12)
CROSSHAIR = (52, 44)
CLEAR_BUTTON = (364 + 55, 191 + 16)
ROWS = range(1, 11)


def wait_until(condition, timeout, what, interval=0.02):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise TimeoutError(f"timed out waiting for {what}")
        time.sleep(interval)


def xdotool(*args, timeout=30):
    return subprocess.run(["xdotool", *map(str, args)], capture_output=True, timeout=timeout,
                          check=True).stdout.decode()


def program_env(trace=None, accessible=False):
    """The environment of a measured program: no accessibility bridge unless asked (a user without a
    screen reader has none, and it talks D-Bus at every label change), and the click trace when given."""
    env = dict(os.environ)
    if not accessible:
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    env.pop("VORNICK_CLICK_TRACE", None)
    if trace is not None:
        env["VORNICK_CLICK_TRACE"] = str(trace)
    return env


# ------------------------------------------------------------------------------------ X display

class XDisplay:
    """python3-xlib on the benchmark's display: windows by process, geometry, closing, mapped moments."""

    def __init__(self):
        self.d = xdisplay.Display()
        self.root = self.d.screen().root
        self.atoms = {name: self.d.intern_atom(name) for name in (
            "_NET_CLIENT_LIST", "_NET_WM_PID", "_NET_WM_NAME", "UTF8_STRING", "WM_PROTOCOLS", "WM_DELETE_WINDOW")}

    def _prop(self, window, name, kind=X.AnyPropertyType):
        try:
            p = window.get_full_property(self.atoms[name], kind)
        except Exception:  # noqa: BLE001 - a window that went away has no properties
            return None
        return p.value if p else None

    def title(self, window):
        value = self._prop(window, "_NET_WM_NAME", self.atoms["UTF8_STRING"])
        if value is None:
            return ""
        return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)

    def client_windows(self):
        ids = self._prop(self.root, "_NET_CLIENT_LIST") or []
        return [self.d.create_resource_object("window", i) for i in ids]

    def find(self, pid, title_regex):
        for w in self.client_windows():
            pids = self._prop(w, "_NET_WM_PID")
            if pids and pids[0] == pid and re.search(title_regex, self.title(w)):
                return w
        return None

    def client_origin(self, window):
        """The client area's top-left corner on the screen, and its size."""
        geometry = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return -origin.x, -origin.y, geometry.width, geometry.height

    def close(self, window):
        """What the title bar's close button does: WM_DELETE_WINDOW to the client."""
        data = (32, [self.atoms["WM_DELETE_WINDOW"], X.CurrentTime, 0, 0, 0])
        window.send_event(xevent.ClientMessage(window=window, client_type=self.atoms["WM_PROTOCOLS"], data=data))
        self.d.flush()

    def time_to_mapped(self, start, title_regex, timeout=30):
        """Starts a program with start() and returns (process, µs from the start to its window mapped on the
        screen): the moment the window manager maps the frame holding it, seen as a MapNotify on the root."""
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.sync()
        while self.d.pending_events():
            self.d.next_event()
        mapped = []  # (t_us, frame)
        started = monotonic_us()
        process = start()
        deadline = time.monotonic() + timeout
        try:
            while time.monotonic() < deadline:
                select.select([self.d.fileno()], [], [], 0.005)
                while self.d.pending_events():
                    e = self.d.next_event()
                    if e.type == X.MapNotify:
                        mapped.append((monotonic_us(), e.window.id))
                window = self.find(process.pid, title_regex)
                if window is None:
                    continue
                ids = {window.id, window.query_tree().parent.id}
                for t, w in mapped:
                    if w in ids:
                        return process, t - started
        finally:
            self.root.change_attributes(event_mask=X.NoEventMask)
            self.d.sync()
        raise TimeoutError(f"no mapped window for pid {process.pid}")


def xvfb_pid():
    """The X server of this display (the session's Xvfb, scripts/lib/x11-session)."""
    display = os.environ["DISPLAY"]
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            argv = (entry / "cmdline").read_bytes().split(b"\0")
        except OSError:
            continue
        if argv and argv[0].endswith(b"Xvfb") and display.encode() in argv:
            return int(entry.name)
    return None


# ------------------------------------------------------------------------------------ openbox

def openbox_rc():
    return Path(os.environ["X11_SESSION_ROOT"]) / "openbox" / "rc.xml"


def set_click_to_focus(enabled):
    """openbox's stock mouse bindings on client windows (click to focus and raise) hold each press in a
    synchronous grab; removed, a press goes straight to the window. Rewrites the session's rc.xml and makes
    openbox reload it."""
    rc = openbox_rc()
    stock = rc.with_suffix(".stock")
    if not stock.exists():
        stock.write_text(rc.read_text())
    text = stock.read_text()
    if not enabled:
        text = re.sub(r'<context name="Client">.*?</context>', '<context name="Client"></context>', text,
                      flags=re.S)
    rc.write_text(text)
    subprocess.run(["openbox", "--reconfigure"], check=True, timeout=30)
    time.sleep(0.5)  # openbox reloads and grabs anew in its own time


# ------------------------------------------------------------------------------------ recorder

class Recorder:
    """bench/helpers/linux/click_recorder: a managed window that logs each button event it receives."""

    def __init__(self, path, box, log_path):
        self.path, self.box = Path(path), box
        self._offset, self._rest = 0, b""
        self.events = []  # (t_us, press, button, x, y, server_ms)
        with open(log_path, "wb") as log:
            self.process = subprocess.Popen([str(BUILD / "click_recorder"), str(self.path), *map(str, box)],
                                            stdout=subprocess.PIPE, stderr=log)
        line = self.process.stdout.readline()
        if not line.strip():
            raise RuntimeError("click_recorder did not show its window")
        self.window = int(line)

    def point(self, x, y):
        return self.box[0] + x, self.box[1] + y

    def points(self, count):
        """count distinct points inside the window, on a grid clear of its edges."""
        return [self.point(40 + 60 * (i % 5), 60 + 100 * (i // 5)) for i in range(count)]

    def update(self):
        with open(self.path, "rb") as f:
            f.seek(self._offset)
            data = f.read()
        self._offset += len(data)
        lines = (self._rest + data).split(b"\n")
        self._rest = lines.pop()
        for line in lines:
            t, kind, button, x, y, server = line.split()
            self.events.append((int(t), kind == b"p", int(button), int(x), int(y), int(server)))
        return len(self.events)

    def presses(self, since=0):
        self.update()
        return [e for e in self.events[since:] if e[1]]

    def mark(self):
        return self.update()

    def wait_presses(self, since, count, timeout):
        deadline = time.monotonic() + timeout
        while len(self.presses(since)) < count and time.monotonic() < deadline:
            time.sleep(0.05)
        return self.presses(since)

    def quiet_for(self, seconds, timeout=120):
        """Waits until nothing has arrived for `seconds`; returns the number of events."""
        deadline = time.monotonic() + timeout
        last, changed = self.update(), time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.05)
            n = self.update()
            if n != last:
                last, changed = n, time.monotonic()
            elif time.monotonic() - changed >= seconds:
                break
        return last

    def close(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


# ------------------------------------------------------------------------------------ the program

def settings_bytes(points, delays, end_delay="0"):
    """The settings file with the table: points[i] and delays[i] in row i + 1, the other rows empty."""
    lines = ["[配置1]"]
    for row in ROWS:
        x, y = points[row - 1] if row <= len(points) else ("", "")
        lines += [f"X坐标{row}={x}", f"Y坐标{row}={y}"]
    for row in ROWS:
        lines.append(f"X坐标延时{row}={delays[row - 1] if row <= len(delays) else '0'}")
    lines.append(f"X坐标延时={end_delay}")
    return "".join(line + "\r\n" for line in lines).encode("gbk")


def expected_settings(data):
    values = {}
    for line in data.decode("gbk").split("\r\n"):
        if "=" in line:
            key, value = line.split("=", 1)
            values[key] = value
    return values


def read_trace(path):
    """The program's trace: {"c": [click µs], "d": [wait deadline µs], "h": [hotkey µs], "r": [capture µs]}."""
    trace = {"c": [], "d": [], "h": [], "r": []}
    if Path(path).exists():
        for line in Path(path).read_text().split("\n"):
            parts = line.split()
            if len(parts) == 2 and parts[0] in trace:
                trace[parts[0]].append(int(parts[1]))
    return trace


def read_schedule(path):
    """Each click after the first with the deadline of the wait just before it: [(click µs, deadline µs)]."""
    pairs, deadline = [], None
    if Path(path).exists():
        for line in Path(path).read_text().split("\n"):
            parts = line.split()
            if len(parts) != 2:
                continue
            if parts[0] == "d":
                deadline = int(parts[1])
            elif parts[0] == "c":
                if deadline is not None:
                    pairs.append((int(parts[1]), deadline))
                deadline = None
    return pairs


class Vornick:
    """The native vornick, started with its table in the settings file and driven by real input."""

    def __init__(self, x, work_dir, name, points, delays, end_delay="0", accessible=False, log_dir=None):
        self.x, self.name = x, name
        self.documents = Path(os.environ["HOME"]) / "Documents"
        self.documents.mkdir(parents=True, exist_ok=True)
        self.settings_path = self.documents / SETTINGS_NAME
        self.settings = settings_bytes(points, delays, end_delay)
        self.settings_path.write_bytes(self.settings)
        self.trace = Path(work_dir) / f"trace-{name}.txt"
        self.trace.unlink(missing_ok=True)
        log = open(Path(log_dir or work_dir) / f"vornick-{name}.log", "wb")
        self.process = subprocess.Popen([str(BUILD / "vornick")], env=program_env(self.trace, accessible),
                                        stdout=log, stderr=subprocess.STDOUT)
        log.close()
        self.window = wait_until(lambda: self.x.find(self.process.pid, "^" + TITLE_PREFIX), 30, "vornick's window")
        # Mapped and placed (it centres itself after show()) before anything is clicked.
        time.sleep(0.5)
        left, top, width, height = self.x.client_origin(self.window)
        self.left, self.top = left, top + (height - FORM_CLIENT_HEIGHT)  # below the menu bar

    def at(self, point):
        return self.left + point[0], self.top + point[1]

    def click(self, point):
        x, y = self.at(point)
        xdotool("mousemove", "--sync", x, y, "click", 1)

    def activate(self):
        xdotool("windowactivate", "--sync", self.window.id)

    def set_loop_count(self, count):
        """Types the loop count into its box, as a person would (it is not part of the settings file)."""
        self.activate()
        self.click(LOOP_COUNT_BOX)
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "20", str(count))
        time.sleep(0.2)

    def start(self):
        self.click(START_BUTTON)

    def clicks(self):
        return read_trace(self.trace)

    def close(self, timeout=30):
        """Closes the window (the program ends its waits and exits, flushing the trace)."""
        if self.process.poll() is None:
            try:
                self.x.close(self.window)
                self.process.wait(timeout)
            except Exception:  # noqa: BLE001 - a program that will not close is killed
                self.process.kill()
                self.process.wait()
        return self.clicks()

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
