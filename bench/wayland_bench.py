"""The Wayland side of bench/run.py: the native vornick as a Wayland client of a headless sway, clicking a
native Wayland window through the compositor's virtual pointer, beside that click path driven alone (the
machine's own limit) and the program's wait alone. Same measurements and figures as the X11 side's
precision and rate, so the two tables read side by side."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from common import REPO, interval_stats, monotonic_us, percentile, spread_stats
from linux_bench import LinuxBench
from linux_harness import (BUILD, FORM_CLIENT_HEIGHT, LOOP_COUNT_BOX, SETTINGS_NAME, START_BUTTON, program_env,
                           read_schedule, read_trace, settings_bytes, wait_until)
from wayland_driver import Pointer
from linux_measurements import PRECISION_CLICKS, PRECISION_LOOP, RATE_LOOP, precision_bare_wait, schedule_stats

ARTIFACTS = REPO / "build" / "bench-artifacts-wayland"
RECORDER_APP_ID = "vornick-bench-recorder"


def sway_tree():
    return json.loads(subprocess.run(["swaymsg", "-t", "get_tree", "-r"], check=True, capture_output=True,
                                     text=True).stdout)


def window_content(app_id):
    """(left, top, width, height) of the window of `app_id` in the global layout, or None."""
    def walk(node):
        if node.get("app_id") == app_id and node.get("visible", True):
            r, w = node["rect"], node["window_rect"]
            return r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"]
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            found = walk(child)
            if found:
                return found
        return None
    return walk(sway_tree())


class Recorder:
    """wayland_click_recorder: presses as (µs read, button, x, y) in the layout's coordinates."""

    def __init__(self, work_dir):
        self.path = Path(work_dir) / "recorder.txt"
        self.log = open(ARTIFACTS / "wayland_click_recorder.log", "wb")
        self.process = subprocess.Popen([str(BUILD / "wayland_click_recorder"), str(self.path)],
                                        stdout=subprocess.PIPE, stderr=self.log)
        if self.process.stdout.readline().strip() != b"ready":
            raise RuntimeError("the recorder did not show")
        wait_until(lambda: window_content(RECORDER_APP_ID), 30, "the recorder's window")
        # Floating at a fixed place, clear of vornick's window (which floats in the middle of the output):
        # tiled, it would shrink when vornick comes.
        # Asked again until it holds: a window that has only just shown may still commit its first size.
        def placed():
            box = window_content(RECORDER_APP_ID)
            if box == (10, 10, 360, 360):
                return box
            subprocess.run(["swaymsg", f"[app_id={RECORDER_APP_ID}] floating enable, resize set 360 360, "
                            "move position 10 10"], check=True, capture_output=True)
            time.sleep(0.3)
            return None
        self.box = wait_until(placed, 30, "the recorder in its place")

    def points(self, count):
        """Points inside the recorder's window."""
        left, top = self.box[0], self.box[1]
        return [(left + 40 + 30 * (i % 5), top + 60 + 40 * (i // 5)) for i in range(count)]

    def presses(self, since_us=0):
        found = []
        if self.path.exists():
            for line in self.path.read_text().split("\n"):
                parts = line.split()
                if len(parts) == 5 and parts[1] == "p" and int(parts[0]) >= since_us:
                    found.append((int(parts[0]), int(parts[2]), self.box[0] + int(parts[3]),
                                  self.box[1] + int(parts[4])))
        return found

    def wait_presses(self, since_us, count, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            presses = self.presses(since_us)
            if len(presses) >= count:
                return presses
            time.sleep(0.05)
        return self.presses(since_us)

    def quiet_for(self, seconds, limit=120):
        last, quiet_since, give_up = -1, time.monotonic(), time.monotonic() + limit
        while time.monotonic() < give_up:
            n = len(self.presses())
            if n != last:
                last, quiet_since = n, time.monotonic()
            elif time.monotonic() - quiet_since >= seconds:
                return
            time.sleep(0.1)

    def close(self):
        self.process.terminate()
        self.process.wait(10)
        self.log.close()


class Vornick:
    """The native vornick as a Wayland client, its table in the settings file, driven through the click path
    and wtype as a person's mouse and keyboard would."""

    def __init__(self, mouse, work_dir, name, points, delays, end_delay="0"):
        self.mouse = mouse
        home = Path(work_dir) / f"home-{name}"
        (home / "Documents").mkdir(parents=True)
        runtime = home / "runtime"
        runtime.mkdir(mode=0o700)
        (home / "Documents" / SETTINGS_NAME).write_bytes(settings_bytes(points, delays, end_delay))
        self.trace = Path(work_dir) / f"trace-{name}.txt"
        env = program_env(self.trace)
        for key in ("DISPLAY", "QT_QPA_PLATFORM"):
            env.pop(key, None)
        env.update(HOME=str(home), XDG_RUNTIME_DIR=str(runtime))
        log = open(ARTIFACTS / f"vornick-{name}.log", "wb")
        self.process = subprocess.Popen([str(BUILD / "vornick")], env=env, stdout=log, stderr=subprocess.STDOUT)
        log.close()
        left, top, width, height = wait_until(lambda: window_content("vornick"), 30, "vornick's window")
        time.sleep(0.5)  # its first frame
        self.left, self.top = left, top + (height - FORM_CLIENT_HEIGHT)  # below the menu bar

    def click(self, point):
        self.mouse.click(self.left + point[0], self.top + point[1])

    def set_loop_count(self, count):
        self.click(LOOP_COUNT_BOX)
        # wtype's keyboard is new to the seat each time: keys sent before it reaches the window are lost.
        subprocess.run(["wtype", "-s", "300", "-M", "ctrl", "a", "-m", "ctrl", "-d", "20", str(count)], check=True)
        time.sleep(0.2)

    def start(self):
        self.click(START_BUTTON)

    def close(self, timeout=30):
        if self.process.poll() is None:
            subprocess.run(["swaymsg", "[app_id=vornick] kill"], capture_output=True)
            try:
                self.process.wait(timeout)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return read_trace(self.trace)


def delivery(sent_us, presses):
    if len(sent_us) != len(presses):
        return None
    lags = [(p[0] - s) / 1000 for s, p in zip(sent_us, presses)]
    return {"p50_ms": percentile(lags, 50), "p99_ms": percentile(lags, 99), "max_ms": max(lags)}


def precision_vornick(bench, delay):
    points = bench.recorder.points(2)
    app = Vornick(bench.mouse, bench.work_dir, f"precision-{delay}", points, [delay] * 2)
    try:
        app.set_loop_count(PRECISION_LOOP)
        time.sleep(1)
        since = monotonic_us()
        app.start()
        presses = bench.recorder.wait_presses(since, PRECISION_CLICKS, timeout=30 + PRECISION_CLICKS * delay / 500)
        time.sleep(delay / 1000)
    finally:
        sent = app.close()["c"]
        schedule = read_schedule(app.trace)
    presses = [p for p in presses if (p[2], p[3]) in set(points)]
    if len(sent) < 2 or len(presses) < 2:
        raise RuntimeError(f"only {len(sent)} clicks sent, {len(presses)} received")
    received = [p[0] / 1000 for p in presses]
    return {
        "clicks_sent": len(sent), "clicks": len(presses),
        "sender": schedule_stats(schedule),
        "receive": interval_stats(received, delay),
        "spread": spread_stats(received, delay),
        "delivery": delivery(sent, presses),
    }


def measure_precision(bench):
    results = {}
    for delay in (10, 100):
        bench.log(f"precision: {delay} ms")
        results[f"{delay}ms"] = {
            "vornick": bench.attempt(lambda: precision_vornick(bench, delay)),
            "bare_wait": bench.attempt(lambda: precision_bare_wait(bench, delay)),
        }
    return results


def rate_vornick(bench, loop):
    points = bench.recorder.points(10)
    app = Vornick(bench.mouse, bench.work_dir, "rate", points, [0] * 10)
    try:
        app.set_loop_count(loop)
        time.sleep(1)
        since = monotonic_us()
        app.start()
        wait_until(lambda: len(bench.recorder.presses(since)) > 2, 30, "the first clicks")
        bench.recorder.quiet_for(1.0)
    finally:
        sent = app.close()["c"]
    presses = [p for p in bench.recorder.presses(since) if (p[2], p[3]) in set(points)]
    return {"clicks_per_second": (len(presses) - 1) / ((presses[-1][0] - presses[0][0]) / 1e6),
            "clicks_sent": len(sent), "clicks_received": len(presses), "clicks_lost": len(sent) - len(presses)}


def rate_bare_path(bench, clicks):
    """The click path alone, back to back: what the compositor and this machine allow."""
    x, y = bench.recorder.points(1)[0]
    since = monotonic_us()
    subprocess.run([str(BUILD / "wayland_click_burst"), str(x), str(y), str(clicks)], check=True, timeout=120)
    bench.recorder.quiet_for(1.0)
    presses = bench.recorder.presses(since)
    return {"clicks_per_second": (len(presses) - 1) / ((presses[-1][0] - presses[0][0]) / 1e6),
            "clicks_sent": clicks, "clicks_received": len(presses), "clicks_lost": clicks - len(presses)}


def measure_click_rate(bench):
    bench.log("rate: vornick")
    vornick = bench.attempt(lambda: rate_vornick(bench, 60))  # 10 rows x 60 x 60 = 36,000 clicks
    bench.log("rate: the click path alone")
    bare = bench.attempt(lambda: rate_bare_path(bench, 5000))
    ratio = None
    if "clicks_per_second" in vornick and "clicks_per_second" in bare:
        ratio = vornick["clicks_per_second"] / bare["clicks_per_second"]
    return {"vornick": vornick, "click_path_alone": bare, "vornick_to_click_path": ratio}


MEASUREMENTS = {"precision": measure_precision, "rate": measure_click_rate}


class WaylandBench:
    def __init__(self):
        if not (BUILD / "vornick").exists():
            raise SystemExit(f"no {BUILD / 'vornick'}: run through scripts/bench wayland")
        shutil.rmtree(ARTIFACTS, ignore_errors=True)
        ARTIFACTS.mkdir(parents=True)
        self.work_dir = tempfile.mkdtemp(prefix="bench-wayland-", dir=os.environ.get("WAYLAND_SESSION_ROOT"))
        # The end-to-end tests' mouse, for the bench's life: the seat keeps a pointer device whatever the
        # programs measured bring and take away, so the recorder never goes without one.
        self.mouse = Pointer(ARTIFACTS / "wayland_pointer.log")
        self.recorder = Recorder(self.work_dir)
        # The compositor's CPU is sampled where the X side samples the X server's.
        self.xserver = int(os.environ["SWAYSOCK"].rsplit(".", 2)[-2])

    # As the X11 side's.
    settle = staticmethod(LinuxBench.settle)
    log = staticmethod(LinuxBench.log)
    attempt = staticmethod(LinuxBench.attempt)

    def close(self):
        self.recorder.close()
        self.mouse.close()
        shutil.rmtree(self.work_dir, ignore_errors=True)


def verdicts(measurements):
    """The same targets as X11's, where a figure of this side answers them."""
    found = {}
    p = measurements.get("precision", {}).get("10ms", {})
    sender, bare = p.get("vornick", {}).get("sender"), p.get("bare_wait", {}).get("sender")
    if sender and bare:
        found["10ms_p99_late_vs_bare_wait"] = sender["p99_late_ms"] / max(bare["p99_late_ms"], 1e-3)
    rate = measurements.get("rate", {})
    if rate.get("vornick_to_click_path"):
        found["rate_vs_click_path_alone"] = rate["vornick_to_click_path"]
    return found


def markdown(results):
    m = results["measurements"]
    lines = ["# Vornick on Wayland (headless sway, virtual pointer)", "",
             f"Machine: {json.dumps(results['machine'], ensure_ascii=False)}", "",
             "| measurement | vornick | peer |", "|---|---|---|"]
    for delay in ("10ms", "100ms"):
        p = m.get("precision", {}).get(delay, {})
        v, b = p.get("vornick", {}), p.get("bare_wait", {})
        if "sender" in v and "receive" in v and b.get("sender"):
            lines.append(f"| {delay} delays, late at the sender p50 / p99 ms | {v['sender']['p50_late_ms']:.3f} / "
                         f"{v['sender']['p99_late_ms']:.3f} | bare wait {b['sender']['p50_late_ms']:.3f} / "
                         f"{b['sender']['p99_late_ms']:.3f} |")
            lines.append(f"| {delay} delays, intervals as received p50 / p99 late ms, drift over "
                         f"{v['clicks']} clicks ms | {v['receive']['p50_late_ms']:.3f} / "
                         f"{v['receive']['p99_late_ms']:.3f}, {v['spread'].get('drift_ms', 'n/a')} | |")
        elif v.get("error") or b.get("error"):
            lines.append(f"| {delay} delays | {v.get('error', '')} | {b.get('error', '')} |")
    r = m.get("rate", {})
    v, b = r.get("vornick", {}), r.get("click_path_alone", {})
    if "clicks_per_second" in v and "clicks_per_second" in b:
        lines.append(f"| clicks per second (lost) | {v['clicks_per_second']:.0f} ({v['clicks_lost']}) | the click "
                     f"path alone {b['clicks_per_second']:.0f} ({b['clicks_lost']}) |")
    lines += ["", f"Verdicts (ratios): {json.dumps(results.get('verdicts', {}))}", ""]
    return "\n".join(lines) + "\n"
