"""What both builds' end-to-end drivers do on the X display: wait for a condition, run a tool, move and
click the real pointer and press keys with xdotool, read the work area; a display of its own for the tests
that need another screen than the session's."""

import contextlib
import dataclasses
import os
import subprocess
import time
from pathlib import Path

X11_SESSION = Path(__file__).resolve().parents[2] / "scripts" / "lib" / "x11-session"


class HarnessError(AssertionError):
    """The harness could not do what a test asked (no window, no control, a probe failure, a time-out)."""


def run_tool(command, timeout=30, check=True):
    """Runs a command; its CompletedProcess. HarnessError when it hangs or (with check) fails."""
    command = [str(c) for c in command]
    try:
        result = subprocess.run(command, capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired as e:
        raise HarnessError(f"{command[0]} did not finish within {timeout} s: {command}") from e
    if check and result.returncode != 0:
        raise HarnessError(f"{command} failed ({result.returncode}): {result.stderr.decode(errors='replace')}")
    return result


def wait_until(condition, timeout, what, interval=0.2, not_yet=(HarnessError,)):
    """Polls condition() until it returns something truthy, and returns that; HarnessError after timeout s.
    An exception of the `not_yet` kinds inside condition (no window yet, the program busy) counts as not yet."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except not_yet as e:
            last_error = e
        if time.monotonic() >= deadline:
            detail = f" (last: {last_error})" if last_error else ""
            raise HarnessError(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(interval)


def xdotool(*args, timeout=30):
    """Runs xdotool on the test display; returns its stdout as text."""
    return run_tool(["xdotool", *args], timeout).stdout.decode(errors="replace").strip()


def mouse_move(x, y):
    xdotool("mousemove", "--sync", x, y)


def mouse_click(button=1, repeat=1):
    """Presses and releases a button where the pointer is (held about 1 ms), repeat times 50 ms apart
    (2 makes a double click). Buttons: 1 left, 2 middle, 3 right."""
    xdotool("click", "--repeat", repeat, "--delay", 50, button)


def click_at(x, y, button=1):
    mouse_move(x, y)
    mouse_click(button)


def wait_text(read, name, expected, timeout, wait=wait_until):
    """Waits until read(name) gives expected (a string, or a predicate on the text), polling with wait (a
    wait_until); returns the text. The time-out says what the control showed last."""
    matches = expected if callable(expected) else (lambda text: text == expected)
    last = []

    def shown():
        last[:] = [read(name)]
        return matches(last[0])
    try:
        wait(shown, timeout, f"{name} to show {expected!r}")
    except HarnessError as e:
        raise HarnessError(f"{e}; it shows {last[0] if last else None!r}") from None
    return last[0]


def work_area():
    """(left, top, width, height) of the desktop's work area (the screen less openbox's margins)."""
    out = run_tool(["xprop", "-root", "_NET_WORKAREA"]).stdout.decode()
    return tuple(int(v) for v in out.split("=")[1].split(",")[:4])


def screen_size():
    """(width, height) of the X screen (the root window)."""
    out = run_tool(["xwininfo", "-root"]).stdout.decode()
    fields = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
    return int(fields["Width"]), int(fields["Height"])


@dataclasses.dataclass(frozen=True)
class Monitor:
    """A RandR monitor: a part of the one X screen that the desktop (and Qt) treat as a screen of its own."""
    name: str
    left: int
    top: int
    width: int
    height: int

    @property
    def right(self):
        return self.left + self.width

    @property
    def bottom(self):
        return self.top + self.height

    def xrandr_geometry(self):
        """NAME:W/mmxH/mm+X+Y, at 96 pixels an inch."""
        mm = lambda pixels: round(pixels * 25.4 / 96)  # noqa: E731
        return f"{self.name}:{self.width}/{mm(self.width)}x{self.height}/{mm(self.height)}+{self.left}+{self.top}"


@dataclasses.dataclass(frozen=True)
class Display:
    """A virtual display with openbox (scripts/lib/x11-session), of a screen size, with RandR monitors on it
    (the first one primary; none: the screen is one monitor) and an Xft.dpi in its resources (Qt's device
    pixel ratio is xft_dpi / 96)."""
    screen: str = "1280x1024x24"
    monitors: tuple = ()
    xft_dpi: int = None

    @contextlib.contextmanager
    def session(self):
        """Starts the display and makes it this process's DISPLAY (so every tool and program started meanwhile
        uses it); the session's display again, and this one gone, afterwards."""
        env = {**os.environ, "X11_SESSION_SCREEN": self.screen,
               "X11_SESSION_MONITORS": " ".join(m.xrandr_geometry() for m in self.monitors),
               "X11_SESSION_XFT_DPI": str(self.xft_dpi or "")}
        # It lives until its standard input closes: also when this process dies.
        server = subprocess.Popen(["bash", "-c", f"source '{X11_SESSION}' && x11_session_serve_display"], env=env,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        previous = os.environ.get("DISPLAY")
        try:
            name = server.stdout.readline().decode().strip()
            if not name.startswith(":"):
                raise HarnessError(f"no display {self} (exit code {server.wait(30)})")
            os.environ["DISPLAY"] = name
            yield name
        finally:
            if previous is None:
                os.environ.pop("DISPLAY", None)
            else:
                os.environ["DISPLAY"] = previous
            server.stdin.close()
            server.wait(30)
            server.stdout.close()
