"""The Linux measurements: the native vornick beside xdotool on a virtual display with openbox. Each takes the
LinuxBench (the shared environment) and returns a dict for the results."""

import os
import statistics
import subprocess
import time

from common import CpuMonitor, SettingsWatcher, interval_stats, linux_memory, monotonic_us, percentile, spread_stats
from linux_harness import (AUTO_SAVE_BOX, BUILD, CLEAR_BUTTON, CROSSHAIR, Vornick, expected_settings, program_env,
                           read_schedule, read_trace, set_click_to_focus, wait_until, xdotool)

PRECISION_CLICKS = 200
PRECISION_LOOP = 10  # 2 rows x 10 repeats x 10 passes = 200 clicks
RATE_LOOP = 500
RATE_SECONDS = 3
ENDURANCE_LOOP = 100  # 10 rows x 100 x 100 = 100,000 clicks


def cpu_shares(cpu, names, start_us, end_us):
    return {f"cpu_{name}": cpu.share(name, start_us, end_us) for name in names}


def delivery(sent_us, presses):
    """What the path from the program's click to the recorder's receipt takes (X server, the recorder):
    one press per click, paired in order."""
    if len(sent_us) != len(presses):
        return None
    lags = [(p[0] - s) / 1000 for s, p in zip(sent_us, presses)]
    return {"p50_ms": percentile(lags, 50), "p99_ms": percentile(lags, 99), "max_ms": max(lags)}


# ------------------------------------------------------------------------------------ precision, CPU

def schedule_stats(pairs):
    """Each click against the deadline of the wait before it: lateness = click - deadline, early when < 0."""
    if not pairs:
        return None
    late = [(c - d) / 1000 for c, d in pairs]
    return {
        "intervals": len(late),
        "mean_late_ms": sum(late) / len(late),
        "p50_late_ms": percentile(late, 50),
        "p99_late_ms": percentile(late, 99),
        "max_late_ms": max(late),
        "shorter": sum(1 for x in late if x < 0),
        "worst": sorted(((round(x, 3), n) for n, x in enumerate(late)), reverse=True)[:5],
    }


def precision_vornick(bench, delay):
    recorder = bench.recorder
    points = recorder.points(2)
    app = bench.start_vornick(f"precision-{delay}", points, [delay] * 2)
    try:
        app.set_loop_count(PRECISION_LOOP)
        bench.settle()
        since = recorder.mark()
        with CpuMonitor({"program": app.process.pid, "xserver": bench.xserver}, clock=monotonic_us) as cpu:
            app.start()
            presses = recorder.wait_presses(since, PRECISION_CLICKS, timeout=30 + PRECISION_CLICKS * delay / 500)
            time.sleep(delay / 1000)
        presses = [p for p in presses if (p[3], p[4]) in set(points)]
    finally:
        sent = app.close()["c"]
        schedule = read_schedule(app.trace)
    if len(sent) < 2 or len(presses) < 2:
        raise RuntimeError(f"only {len(sent)} clicks sent, {len(presses)} received")
    received = [p[0] / 1000 for p in presses]
    sender = [t / 1000 for t in sent]
    return {
        "clicks_sent": len(sent), "clicks": len(presses),
        "sender": schedule_stats(schedule),
        "receive": interval_stats(received, delay),
        "spread": spread_stats(received, delay),
        "sender_spread": spread_stats(sender, delay),
        "delivery": delivery(sent, presses),
        **cpu_shares(cpu, ("program", "xserver"), presses[0][0], presses[-1][0]),
    }


def run_measured(bench, args):
    """Runs a program to its end with its CPU and the X server's sampled; returns the CpuMonitor. The program
    is reaped only after the last sample, so that its figures stay readable to its very end."""
    process = subprocess.Popen([str(a) for a in args])
    try:
        with CpuMonitor({"program": process.pid, "xserver": bench.xserver}, clock=monotonic_us) as cpu:
            os.waitid(os.P_PID, process.pid, os.WEXITED | os.WNOWAIT)
    finally:
        process.wait()
    if process.returncode != 0:
        raise RuntimeError(f"{args[0]} exited with {process.returncode}")
    return cpu


def precision_xdotool(bench, delay):
    recorder = bench.recorder
    x, y = recorder.points(1)[0]
    xdotool("mousemove", "--sync", x, y)
    bench.settle()
    since = recorder.mark()
    cpu = run_measured(bench, ["xdotool", "click", "--repeat", PRECISION_CLICKS, "--delay", delay, 1])
    presses = recorder.wait_presses(since, PRECISION_CLICKS, timeout=10)
    if len(presses) < 2:
        raise RuntimeError(f"only {len(presses)} clicks received")
    received = [p[0] / 1000 for p in presses]
    return {
        "clicks": len(presses),
        "receive": interval_stats(received, delay),
        "spread": spread_stats(received, delay),
        # Its clicks' stretch only, as the program's: xdotool's start-up and exit lie outside.
        **cpu_shares(cpu, ("program", "xserver"), presses[0][0], presses[-1][0]),
        # Its whole life, start-up included, as earlier runs gave it.
        "cpu_program_life": cpu.share("program", cpu.samples[0][0], cpu.samples[-1][0]),
    }


def precision_bare_wait(bench, delay):
    """The program's wait alone (bench/helpers/linux/bare_wait): what the machine allows at this moment."""
    path = os.path.join(bench.work_dir, f"bare-wait-{delay}.txt")
    bench.settle()
    cpu = run_measured(bench, [BUILD / "bare_wait", delay, PRECISION_CLICKS, path])
    woke = read_trace(path)["c"]
    return {
        "waits": len(woke) - 1,
        "sender": schedule_stats(read_schedule(path)),
        "sender_spread": spread_stats([t / 1000 for t in woke], delay),
        "cpu_program": cpu.share("program", woke[0], woke[-1]),
    }


def idle_cpu(bench, seconds=5):
    """The program waiting for the user, its table filled."""
    app = bench.start_vornick("idle", bench.recorder.points(2), [100] * 2)
    try:
        bench.settle()
        with CpuMonitor({"program": app.process.pid, "xserver": bench.xserver}, clock=monotonic_us) as cpu:
            start = monotonic_us()
            time.sleep(seconds)
            end = monotonic_us()
        return {**cpu_shares(cpu, ("program", "xserver"), start, end), **memory(app.process.pid)}
    finally:
        app.close()


def memory(pid):
    m = linux_memory(pid)
    return {"rss_bytes": m.get("linux_rss_bytes"), "private_bytes": m.get("linux_private_bytes"),
            "private_dirty_bytes": m.get("linux_private_dirty_bytes")}


def measure_precision(bench):
    """Delay precision and CPU while waiting: 200 clicks at 100 ms and at 10 ms, vornick and xdotool, and the
    program's wait alone for as many delays."""
    bench.click_to_focus(False)
    results = {"idle": bench.attempt(lambda: idle_cpu(bench))}
    for delay in (100, 10):
        runs = results[str(delay)] = {}
        for name, run in (("vornick", precision_vornick), ("xdotool", precision_xdotool),
                          ("bare_wait", precision_bare_wait)):
            bench.log(f"precision: {name} at {delay} ms")
            runs[name] = bench.attempt(lambda: run(bench, delay))
    return results


# ------------------------------------------------------------------------------------ rate, Alt+A

def rate_vornick(bench, loop, stop_with_key):
    """10 rows, delays 0: a run of 10 x loop x loop clicks that ends by itself (clicks per second, clicks
    lost), or one stopped by Alt+A after a few seconds (clicks after the stop, time to the last click)."""
    recorder = bench.recorder
    points = recorder.points(10)
    app = bench.start_vornick("rate", points, [0] * 10)
    result = {}
    try:
        app.set_loop_count(loop)
        bench.settle()
        since = recorder.mark()
        app.start()
        wait_until(lambda: len(recorder.presses(since)) > 2, 30, "the first clicks")
        key_us = None
        if stop_with_key:
            time.sleep(RATE_SECONDS)
            key_us = monotonic_us()
            xdotool("key", "alt+a")
            result["xdotool_key_ms"] = (monotonic_us() - key_us) / 1000
        recorder.quiet_for(1.0)  # the run has ended (by itself or by the key)
    finally:
        trace = app.close()
        sent, hotkeys = trace["c"], trace["h"]
    presses = [p for p in recorder.presses(since) if (p[3], p[4]) in set(points)]
    window = [p for p in presses if key_us is None or p[0] < key_us]
    result.update({
        "clicks_per_second": (len(window) - 1) / ((window[-1][0] - window[0][0]) / 1e6),
        "clicks_sent": len(sent), "clicks_received": len(presses), "clicks_lost": len(sent) - len(presses),
    })
    if stop_with_key:
        result["stop_seen"] = bool(hotkeys)
        if hotkeys:
            stop_us = hotkeys[0]
            result.update({
                "key_to_stop_ms": (stop_us - key_us) / 1000,
                "key_to_last_click_ms": (presses[-1][0] - key_us) / 1000,
                "key_to_last_click_sent_ms": (sent[-1] - key_us) / 1000,
                "clicks_sent_after_stop": sum(1 for t in sent if t > stop_us),
            })
    return result


def rate_xdotool(bench, clicks):
    recorder = bench.recorder
    x, y = recorder.points(1)[0]
    xdotool("mousemove", "--sync", x, y)
    bench.settle()
    since = recorder.mark()
    started = monotonic_us()
    xdotool("click", "--repeat", clicks, "--delay", 0, 1, timeout=120)
    ended = monotonic_us()
    recorder.quiet_for(1.0)
    presses = recorder.presses(since)
    return {"clicks_per_second": (len(presses) - 1) / ((presses[-1][0] - presses[0][0]) / 1e6) if presses else None,
            "clicks_sent": clicks, "clicks_received": len(presses), "clicks_lost": clicks - len(presses),
            "seconds": (ended - started) / 1e6}


def measure_click_rate(bench):
    """All delays 0 into a managed window: with openbox's click-to-focus bindings removed (Alt+A measured
    there) and with its stock ones; xdotool beside."""
    results = {}
    for focus in (False, True):
        bench.click_to_focus(focus)
        runs = results["openbox_stock" if focus else "no_click_to_focus"] = {}
        bench.log(f"rate: vornick, click to focus {'on' if focus else 'off'}")
        runs["vornick"] = bench.attempt(lambda: rate_vornick(bench, 30 if focus else 60, stop_with_key=False))
        if not focus:
            # Apart: while xdotool holds Alt, openbox's Alt+drag binding takes the clicks that go on meanwhile.
            bench.log("rate: vornick stopped by Alt+A")
            runs["vornick_alt_a"] = bench.attempt(lambda: rate_vornick(bench, RATE_LOOP, stop_with_key=True))
        bench.log(f"rate: xdotool, click to focus {'on' if focus else 'off'}")
        runs["xdotool"] = bench.attempt(lambda: rate_xdotool(bench, 300 if focus else 5000))
    bench.click_to_focus(False)
    return results


# ------------------------------------------------------------------------------------ capture

def capture_available(bench):
    """The capture overlay on Linux: the program opens a window of its own that bypasses the window
    manager when the crosshair is pressed. Until that exists, there is nothing to time."""
    return (BUILD / "vornick").exists() and any(
        (bench.repo / "src" / "platform" / "linux" / name).exists() for name in ("shaped_overlay.cpp",))


def measure_capture(bench, captures=20):
    """A press on the crosshair opens the overlay; a very short click (press and release in one request
    burst) elsewhere is timed from just before it is sent to the moment the program has handled it, with
    the point written into the table (the program's trace, same clock). The table is emptied between
    captures, so each one writes row 1."""
    if not capture_available(bench):
        return {"available": False}
    from Xlib import X
    from Xlib.ext import xtest
    bench.click_to_focus(False)
    d = bench.x.d
    app = bench.start_vornick("capture", [], [])
    latencies, missed = [], 0
    try:
        for i in range(captures):
            app.click(CROSSHAIR)
            time.sleep(0.5)  # the overlay is up and the window minimised
            xtest.fake_input(d, X.MotionNotify, x=60 + 13 * i, y=300 + 11 * i)
            d.sync()
            time.sleep(0.1)
            handled_before = len(app.clicks()["r"])
            pressed = monotonic_us()
            xtest.fake_input(d, X.ButtonPress, 1)
            xtest.fake_input(d, X.ButtonRelease, 1)
            d.sync()
            try:
                handled = wait_until(lambda: app.clicks()["r"][handled_before:], 3, "the capture to be handled")
                latencies.append((handled[0] - pressed) / 1000)
            except Exception:  # noqa: BLE001 - a missed click is counted, the overlay closed by hand
                missed += 1
                xdotool("key", "Escape")
            time.sleep(0.5)  # the main window is back
            app.click(CLEAR_BUTTON)
            time.sleep(0.2)
    finally:
        app.close()
    return {"available": True, "captures": captures, "captured": captures - missed,
            "p50_ms": percentile(latencies, 50), "p99_ms": percentile(latencies, 99),
            "max_ms": max(latencies) if latencies else None}


# ------------------------------------------------------------------------------------ start-up

def measure_startup(bench, runs=10):
    """Launch to window mapped, warm (median of 10), vornick beside a bare Qt window; vornick's memory idle."""
    vornick_ms, bare_ms, rss = [], [], []
    env = program_env()
    for _ in range(runs):
        for path, title, times in ((BUILD / "vornick", "^Vornick：", vornick_ms),
                                   (BUILD / "bare_qt_window", "^Bare Qt window$", bare_ms)):
            process, us = bench.x.time_to_mapped(
                lambda: subprocess.Popen([str(path)], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL),
                title)
            times.append(us / 1000)
            if times is vornick_ms:
                time.sleep(0.5)
                rss.append(linux_memory(process.pid).get("linux_rss_bytes"))
            process.terminate()
            process.wait(30)
    return {"runs": runs, "vornick_median_ms": statistics.median(vornick_ms),
            "bare_median_ms": statistics.median(bare_ms),
            "ratio": statistics.median(vornick_ms) / statistics.median(bare_ms),
            "vornick_ms": vornick_ms, "bare_ms": bare_ms,
            "rss_idle_bytes": statistics.median(rss) if all(rss) else None}


# ------------------------------------------------------------------------------------ endurance

def measure_endurance(bench):
    """100,000 clicks (10 rows, delays 0 and 1, loop count 100) with auto-save on: resident memory idle, at
    50,000 and at 100,000 clicks; every auto-save read back."""
    recorder = bench.recorder
    bench.click_to_focus(False)
    points = recorder.points(10)
    total = 10 * ENDURANCE_LOOP * ENDURANCE_LOOP
    app = bench.start_vornick("endurance", points, [0, 1] * 5)
    try:
        app.set_loop_count(ENDURANCE_LOOP)
        app.click(AUTO_SAVE_BOX)
        bench.settle(2)
        samples = {"idle": memory(app.process.pid)}
        expected = expected_settings(app.settings)
        since = recorder.mark()
        started = time.monotonic()
        with SettingsWatcher(app.settings_path, expected, clock=monotonic_us) as saves:
            run_start = monotonic_us()
            app.start()
            recorder.wait_presses(since, total // 2, timeout=300)
            samples["50k"] = {**memory(app.process.pid), "clicks": len(recorder.presses(since))}
            recorder.wait_presses(since, total, timeout=300)
            recorder.quiet_for(1.0)
            run_end = monotonic_us()
            samples["100k"] = {**memory(app.process.pid), "clicks": len(recorder.presses(since))}
        seconds = time.monotonic() - started
    finally:
        sent = app.close()["c"]
    during = [s for s in saves.saves if run_start <= s[0] <= run_end]
    return {"clicks_sent": len(sent), "clicks_received": len(recorder.presses(since)), "seconds": seconds,
            "samples": samples, "saves_during_run": len(during), "saves_intact": sum(1 for s in during if s[1]),
            "save_problems": sorted({s[2] for s in during if not s[1]})}
