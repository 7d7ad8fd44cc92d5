"""The results table (Markdown) and each figure judged against the targets of the design."""

SENDERS = ("vornick", "paced_delay_alone", "busy_wait", "xdotool")
SENDER_TITLES = ("Vornick", "PacedDelay alone", "busy wait (original design)", "xdotool")
DASH = "–"
DRIFT_LIMIT_MS = 2  # how far the last of 200 clicks may lie from where the delays alone put it


def _get(d, *path):
    for key in path:
        if not isinstance(d, dict) or key not in d:
            return None
        d = d[key]
    return d


def _ms(v, digits=1):
    return DASH if v is None else f"{v:.{digits}f}"


def _pct(v):
    return DASH if v is None else f"{v * 100:.1f} %"


def _lateness(stats):
    if not stats:
        return DASH
    return " / ".join(_ms(stats[k], 2) for k in ("mean_late_ms", "p50_late_ms", "p99_late_ms", "max_late_ms"))


def _early(stats):
    return DASH if not stats else f"{stats['shorter']} of {stats['intervals']}"


def _cpu(run):
    if not run or run.get("cpu_total") is None:
        return DASH
    return f"{_pct(run['cpu_total'])} ({_pct(run.get('cpu_program'))} + {_pct(run.get('cpu_wineserver'))})"


def _n(v):
    return DASH if v is None else f"{v:,.0f}"


def _mib(n):
    return DASH if n is None else f"{n / 1048576:.1f} MiB"


# ------------------------------------------------------------------------------------ verdicts

def verdicts(m):
    """[{what, target, value, met}] for each target of the design; met is None when it could not be measured."""
    out = []

    def judge(what, target, value, met):
        out.append({"what": what, "target": target, "value": value, "met": met})

    for delay in ("10", "100"):
        runs = _get(m, "precision", delay) or {}
        v, busy = runs.get("vornick") or {}, runs.get("busy_wait") or {}
        # The schedule shortens an interval after a slightly late click; what must never happen is a
        # click before its place in the schedule (the first click plus the delays so far).
        early, shorter = _get(v, "queue", "before_schedule"), _get(v, "queue", "shorter")
        judge(f"{delay} ms delay: never early (clicks before their place in the schedule, by queue time)",
              "0 early", DASH if early is None else f"{early} early ({shorter} intervals shorter than the delay)",
              None if early is None else early == 0)
        # Judged by when each click was queued, which is the sender's doing; the receiving side adds jitter of
        # its own both ways under Wine (xdotool's clicks too), so the received figures are shown beside.
        vp99, bp99 = _get(v, "queue", "p99_late_ms"), _get(busy, "queue", "p99_late_ms")
        vrx, brx = _get(v, "receive", "p99_late_ms"), _get(busy, "receive", "p99_late_ms")
        judge(f"{delay} ms delay: p99 lateness by queue time", "<= busy wait's",
              f"{_ms(vp99, 0)} ms vs {_ms(bp99, 0)} ms (as received: {_ms(vrx, 2)} ms vs {_ms(brx, 2)} ms)",
              None if vp99 is None or bp99 is None else vp99 <= bp99)
        drift = _get(v, "spread", "drift_ms")
        judge(f"{delay} ms delay: drift over 200 clicks, as received", f"<= {DRIFT_LIMIT_MS:g} ms",
              f"{_ms(drift, 2)} ms (busy wait {_ms(_get(busy, 'spread', 'drift_ms'), 2)} ms, xdotool "
              f"{_ms(_get(runs, 'xdotool', 'spread', 'drift_ms'), 1)} ms)",
              None if drift is None else abs(drift) <= DRIFT_LIMIT_MS)
    cpu100 = _get(m, "precision", "100", "vornick", "cpu_total")
    peer100 = _get(m, "precision", "100", "xdotool", "cpu_total")
    judge("CPU while waiting, 100 ms delays (program + wineserver)", "<= 2 % of a core",
          f"{_pct(cpu100)} (xdotool clicking the same: {_pct(peer100)})", None if cpu100 is None else cpu100 <= 0.02)
    cpu10 = _get(m, "precision", "10", "vornick", "cpu_total")
    busy10 = _get(m, "precision", "10", "busy_wait", "cpu_total")
    judge("CPU while waiting, 10 ms delays (program + wineserver)", "<= a tenth of the busy wait's",
          f"{_pct(cpu10)} vs {_pct(busy10)}",
          None if cpu10 is None or busy10 is None else cpu10 <= busy10 / 10)
    rate = _get(m, "rate", "clicks_per_second")
    alone = _get(m, "rate", "click_alone_per_second")
    judge("click rate, all delays 0", ">= 1,000 clicks/s", DASH if rate is None else
          f"{rate:,.0f}/s" + (f" (the same click alone: {alone:,.0f}/s)" if isinstance(alone, float) else ""),
          None if rate is None else rate >= 1000)
    after = _get(m, "rate", "clicks_queued_after_stop")
    judge("Alt+A: clicks after the stop was handled", "0", DASH if after is None else str(after),
          None if after is None else after == 0)
    # xdotool presses just before it ends (start-up ~10 ms, press, release ~0.5 ms later, exit): timed from its
    # end the figure is within a millisecond or two of the truth; from its start it includes xdotool's start-up.
    p99, captured = _get(m, "capture", "p99_from_xdotool_end_ms"), _get(m, "capture", "captured")
    judge("capture: press to point in the table, p99 (of 20, from xdotool's end)", "<= 30 ms",
          f"{_ms(p99)} ms (p50 {_ms(_get(m, 'capture', 'p50_from_xdotool_end_ms'))} ms)",
          None if p99 is None else p99 <= 30)
    judge("capture: very short clicks captured", "all", DASH if captured is None else
          f"{captured} of {_get(m, 'capture', 'captures')}",
          None if captured is None else captured == _get(m, "capture", "captures"))
    ratio = _get(m, "startup", "ratio")
    judge("start-up, launch to window shown (median of 10, warm)", "<= 2 x bare window",
          DASH if ratio is None else f"{ratio:.2f} x", None if ratio is None else ratio <= 2)
    size, extra = _get(m, "size", "bytes"), _get(m, "size", "non_system_dlls")
    judge("vornick.exe: one file, system DLLs only, <= 2 MB", "<= 2 MB, no extra DLLs",
          DASH if size is None else f"{_mib(size)}, {len(extra)} extra DLLs",
          None if size is None else size <= 2 * 1024 * 1024 and not extra)
    endurance = m.get("endurance") or {}
    grown = _growth(endurance)
    judge("endurance, 100,000 clicks: no growth beyond noise", "no growth", grown["text"], grown["met"])
    saves, intact = endurance.get("saves_during_run"), endurance.get("saves_intact")
    judge("endurance: settings file intact after every auto-save", "all intact",
          DASH if saves is None else f"{intact} of {saves}", None if saves is None else saves > 0 and intact == saves)
    return out


# Growth from the start to 100,000 clicks that still counts as noise: a few objects, a little memory.
OBJECT_NOISE = 5
MEMORY_NOISE = 1024 * 1024


def _growth(endurance):
    start, end = _get(endurance, "samples", "start"), _get(endurance, "samples", "100k")
    if not start or not end:
        return {"text": DASH, "met": None}
    parts, met = [], True
    for key, noise, show in (("handles", OBJECT_NOISE, str), ("gdi", OBJECT_NOISE, str), ("user", OBJECT_NOISE, str),
                             ("linux_private_bytes", MEMORY_NOISE, _mib), ("private_bytes", MEMORY_NOISE, _mib)):
        a, b = start.get(key), end.get(key)
        if a is None or b is None:
            continue
        parts.append(f"{key} {show(a)} -> {show(b)}")
        met = met and b - a <= noise
    return {"text": "; ".join(parts), "met": met}


# ------------------------------------------------------------------------------------ Markdown

def markdown(results):
    m, mach = results["measurements"], results["machine"]
    lines = [
        "# Vornick benchmark",
        "",
        f"{mach['date']}, commit {mach['commit']}: {mach['cores']} cores ({mach['cpu']}), {mach['ram_gib']} GiB RAM, "
        f"{mach['os']}, Linux {mach['kernel']}, {mach['wine']}, Xvfb + openbox; load average at start "
        f"{mach['load_average_at_start']}, at the end {mach.get('load_average_at_end', '?')} (other work on the machine "
        f"moves every figure). The whole run took {results.get('seconds', '?')} s.",
        "",
        "## Against the targets",
        "",
        "| what | target | measured | met |",
        "|---|---|---|---|",
    ]
    for v in results.get("verdicts", []):
        met = {True: "yes", False: "**no**", None: "not measured"}[v["met"]]
        lines.append(f"| {v['what']} | {v['target']} | {v['value']} | {met} |")

    if m.get("precision"):
        _side_by_side(m, lines)
    _vornick_alone(m, lines)
    return "\n".join(lines) + "\n"


def _side_by_side(m, lines):
    lines += ["", "## Side by side", "",
              "Clicks into a window of another process that records each press: when it was queued "
              "(GetMessageTime, ms) and when it was received (performance counter). Lateness = interval − delay, "
              "in ms: mean / p50 / p99 / max. \"PacedDelay alone\" is the program's wait in a helper without the "
              "rest of the program; the busy wait is the original design's GetTickCount loop, in a helper only.",
              "", "| | " + " | ".join(SENDER_TITLES) + " |", "|---" * (len(SENDERS) + 1) + "|"]
    for delay in ("100", "10"):
        runs = _get(m, "precision", delay) or {}

        def row(title, cell):
            lines.append(f"| {title} | " + " | ".join(cell(runs.get(s)) for s in SENDERS) + " |")
        row(f"{delay} ms: clicks received", lambda r: DASH if not r or "clicks" not in r else str(r["clicks"]))
        row(f"{delay} ms: early intervals, by queue time", lambda r: _early(_get(r, "queue")))
        row(f"{delay} ms: early intervals, by the sender's clock", lambda r: _early(_get(r, "sender")))
        row(f"{delay} ms: lateness as received", lambda r: _lateness(_get(r, "receive")))
        row(f"{delay} ms: received intervals shorter than the delay", lambda r: _early(_get(r, "receive")))
        row(f"{delay} ms: lateness by queue time", lambda r: _lateness(_get(r, "queue")))
        row(f"{delay} ms: drift over the run, as received", lambda r: _ms(_get(r, "spread", "drift_ms"), 2))
        row(f"{delay} ms: CPU per wall second, total (program + wineserver)", _cpu)
        errors = {s: r["error"] for s, r in runs.items() if r and "error" in r}
        if errors:
            row(f"{delay} ms: failed", lambda r: r.get("error", "") if r else "")



def _vornick_alone(m, lines):
    rate = m.get("rate") or {}
    capture = m.get("capture") or {}
    startup = m.get("startup") or {}
    size = m.get("size") or {}
    endurance = m.get("endurance") or {}
    lines += ["", "## Vornick alone", "", "| what | measured |", "|---|---|"]

    def item(what, value):
        lines.append(f"| {what} | {value} |")
    idle = _get(m, "precision", "idle") or {}
    if idle and "error" not in idle:
        item("CPU per wall second while idle, total (program + wineserver)", _cpu(idle))
    if not rate:
        pass
    elif "error" in rate:
        item("click rate", f"failed: {rate['error']}")
    else:
        item("click rate, 10 rows, delays 0, loop count 500", f"{_n(rate.get('clicks_per_second'))} clicks/s "
             f"({rate.get('clicks_measured', DASH)} clicks measured)")
        item("Alt+A to the stop handled / to the last click received",
             f"{_ms(rate.get('key_to_stop_ms'))} ms / {_ms(rate.get('key_to_last_click_ms'))} ms")
        item("clicks queued / received after the stop was handled",
             f"{rate.get('clicks_queued_after_stop', DASH)} / {rate.get('clicks_received_after_stop', DASH)}")
    if not capture:
        pass
    elif "error" in capture:
        item("capture", f"failed: {capture['error']}")
    else:
        item("capture latency, press to point in row 1: p50 / p99 / max",
             f"{_ms(capture.get('p50_ms'))} / {_ms(capture.get('p99_ms'))} / {_ms(capture.get('max_ms'))} ms "
             f"(from xdotool's start; from its end, {_ms(capture.get('p50_from_xdotool_end_ms'))} / "
             f"{_ms(capture.get('p99_from_xdotool_end_ms'))} ms; xdotool itself takes "
             f"{_ms(capture.get('xdotool_click_ms'))} ms)")
        item("short clicks (about 1 ms held) captured", f"{capture.get('captured', DASH)} of {capture.get('captures', DASH)}")
    if not startup:
        pass
    elif "error" in startup:
        item("start-up", f"failed: {startup['error']}")
    else:
        item("start-up to window shown, median of 10: Vornick / bare window",
             f"{_ms(startup.get('vornick_median_ms'), 0)} ms / {_ms(startup.get('bare_median_ms'), 0)} ms")
    if not size:
        pass
    elif "error" in size:
        item("size", f"failed: {size['error']}")
    else:
        item("vornick.exe", f"{_n(size.get('bytes'))} bytes ({_mib(size.get('bytes'))}); imports "
             + ", ".join(size.get("dlls", [])))
    if not endurance:
        pass
    elif "error" in endurance:
        item("endurance", f"failed: {endurance['error']}")
    else:
        item("endurance run", f"{_n(endurance.get('clicks'))} clicks in {endurance.get('seconds', 0):.0f} s; "
             f"{endurance.get('saves_intact', DASH)} of {endurance.get('saves_during_run', DASH)} auto-saves read "
             "back intact" + (f" ({'; '.join(endurance['save_problems'])})" if endurance.get("save_problems") else ""))
        for when in ("start", "50k", "100k"):
            s = _get(endurance, "samples", when) or {}
            item(f"endurance at {when}",
                 f"handles {s.get('handles', DASH)}, GDI {s.get('gdi', DASH)}, USER {s.get('user', DASH)}, "
                 f"private {_mib(s.get('private_bytes'))} (Linux: private {_mib(s.get('linux_private_bytes'))}, "
                 f"resident {_mib(s.get('linux_rss_bytes'))})")
        first = _get(endurance, "samples", "start") or {}
        sources = {k: first.get(f"{k}_from") for k in ("handles", "gdi", "user", "private_bytes")}
        item("read from", ", ".join(f"{k}: {v}" for k, v in sources.items() if v))
