"""What both builds' end-to-end drivers do on the X display: wait for a condition, run a tool, move and
click the real pointer and press keys with xdotool, read the work area."""

import subprocess
import time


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
