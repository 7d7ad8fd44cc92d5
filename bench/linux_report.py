"""The native build's results table (Markdown) and each figure judged against the Linux targets of the design."""

from report import DASH, _get, _mib, _ms, _n, _pct

MEMORY_NOISE = 1024 * 1024
RSS_LIMIT = 60 * 1024 * 1024
LATENESS_RATIO = 1.5  # the program's p99 past the deadline against the bare wait's
CPU_RATIO = 1.5  # the program's CPU while waiting against xdotool's


def _ratio(a, b):
    return None if a is None or not b else a / b


def _times(ratio):
    return DASH if ratio is None else f"{ratio:.2f} x"


def _cpu(run):
    if not run or run.get("cpu_program") is None:
        return DASH
    return f"{_pct2(run['cpu_program'])} (X server {_pct2(run.get('cpu_xserver'))})"


def _pct2(v):
    return DASH if v is None else f"{v * 100:.2f} %"


def verdicts(m):
    """[{what, target, value, met}]; met is None when the figure could not be measured."""
    out = []

    def judge(what, target, value, met):
        out.append({"what": what, "target": target, "value": value, "met": met})

    for delay in ("10", "100"):
        runs = _get(m, "precision", delay) or {}
        v, xd, bare = runs.get("vornick") or {}, runs.get("xdotool") or {}, runs.get("bare_wait") or {}
        early = _get(v, "sender", "shorter")
        judge(f"{delay} ms: never early (clicks before their deadline, sender's clock)", "0 early",
              DASH if early is None else f"{early} of {_get(v, 'sender', 'intervals')}",
              None if early is None else early == 0)
        p99, bare99 = _get(v, "sender", "p99_late_ms"), _get(bare, "sender", "p99_late_ms")
        ratio = _ratio(p99, bare99)
        judge(f"{delay} ms: p99 lateness at the sender, against the bare wait's in the same run",
              f"<= {LATENESS_RATIO:g} x", f"{_times(ratio)} ({_ms(p99, 3)} ms vs {_ms(bare99, 3)} ms)",
              None if ratio is None else ratio <= LATENESS_RATIO)
        sd, xsd = _get(v, "spread", "sd_ms"), _get(xd, "spread", "sd_ms")
        judge(f"{delay} ms: sd of intervals as received", "<= xdotool's",
              f"{_ms(sd, 3)} ms vs {_ms(xsd, 3)} ms", None if sd is None or xsd is None else sd <= xsd)
        drift, xdrift = _get(v, "spread", "drift_ms"), _get(xd, "spread", "drift_ms")
        judge(f"{delay} ms: drift over 200 clicks, as received", "<= 1 ms",
              f"{_ms(drift, 2)} ms (xdotool {_ms(xdrift, 1)} ms)", None if drift is None else abs(drift) <= 1)
    for delay in ("10", "100"):
        runs = _get(m, "precision", delay) or {}
        cpu, peer = _get(runs, "vornick", "cpu_program"), _get(runs, "xdotool", "cpu_program")
        ratio = _ratio(cpu, peer)
        judge(f"CPU of the program while a run waits, {delay} ms delays, against xdotool's in the same run",
              f"<= {CPU_RATIO:g} x", f"{_times(ratio)} ({_pct2(cpu)} vs {_pct2(peer)}; the bare wait "
              f"{_pct2(_get(runs, 'bare_wait', 'cpu_program'))})", None if ratio is None else ratio <= CPU_RATIO)
    free = _get(m, "rate", "no_click_to_focus", "vornick") or {}
    stock = _get(m, "rate", "openbox_stock") or {}
    rate, lost = free.get("clicks_per_second"), free.get("clicks_lost")
    judge("click rate, delays 0, managed window without click-to-focus bindings", ">= 5,000 clicks/s, none lost",
          DASH if rate is None else f"{rate:,.0f}/s, {lost} lost (xdotool "
          f"{_n(_get(m, 'rate', 'no_click_to_focus', 'xdotool', 'clicks_per_second'))}/s); with openbox's stock "
          f"bindings {_n(_get(stock, 'vornick', 'clicks_per_second'))}/s (xdotool "
          f"{_n(_get(stock, 'xdotool', 'clicks_per_second'))}/s)",
          None if rate is None else rate >= 5000 and lost == 0)
    alt = _get(m, "rate", "no_click_to_focus", "vornick_alt_a") or {}
    after = alt.get("clicks_sent_after_stop")
    judge("Alt+A at full speed: clicks sent after the stop was handled", "0",
          DASH if after is None else f"{after} (key to last click sent {_ms(alt.get('key_to_last_click_sent_ms'))} ms)",
          None if after is None else after == 0)
    capture = m.get("capture") or {}
    if capture.get("available") is False:
        judge("capture: press to the point in the table, p99 of 20", "<= 2 ms", "not available", None)
        judge("capture: very short clicks captured", "all", "not available", None)
    else:
        p99 = capture.get("p99_ms")
        judge("capture: press to the point in the table, p99 of 20", "<= 2 ms",
              f"{_ms(p99, 2)} ms (p50 {_ms(capture.get('p50_ms'), 2)} ms)", None if p99 is None else p99 <= 2)
        got = capture.get("captured")
        judge("capture: very short clicks captured", "all", DASH if got is None else f"{got} of {capture['captures']}",
              None if got is None else got == capture["captures"])
    ratio = _get(m, "startup", "ratio")
    judge("start-up to the window shown (median of 10, warm)", "<= 2 x a bare Qt window",
          DASH if ratio is None else f"{ratio:.2f} x ({_ms(_get(m, 'startup', 'vornick_median_ms'), 0)} ms vs "
          f"{_ms(_get(m, 'startup', 'bare_median_ms'), 0)} ms)", None if ratio is None else ratio <= 2)
    samples = _get(m, "endurance", "samples") or {}
    rss = [s.get("rss_bytes") for s in samples.values() if s.get("rss_bytes")]
    judge("resident memory, idle and after 100,000 clicks", "<= 60 MB",
          DASH if not rss else " / ".join(_mib(s.get("rss_bytes")) for s in samples.values()),
          None if not rss else max(rss) <= RSS_LIMIT)
    idle, end = _get(samples, "idle", "private_dirty_bytes"), _get(samples, "100k", "private_dirty_bytes")
    judge("100,000 clicks with auto-save: no growth beyond noise (private dirty memory)", "<= 1 MiB",
          DASH if idle is None or end is None else f"{_mib(idle)} -> {_mib(end)}",
          None if idle is None or end is None else end - idle <= MEMORY_NOISE)
    saves, intact = _get(m, "endurance", "saves_during_run"), _get(m, "endurance", "saves_intact")
    judge("every auto-save read back intact", "all", DASH if saves is None else f"{intact} of {saves}",
          None if saves is None else saves > 0 and intact == saves)
    return out


def _lateness(stats):
    if not stats:
        return DASH
    return " / ".join(_ms(stats[k], 3) for k in ("p50_late_ms", "p99_late_ms", "max_late_ms"))


def _spread(s):
    if not s:
        return DASH
    return " / ".join(_ms(s[k], 3) for k in ("p50_ms", "p99_ms", "min_ms", "sd_ms"))


def markdown(results):
    m, mach = results["measurements"], results["machine"]
    lines = [
        "# Vornick benchmark: the native Linux build",
        "",
        f"{mach['date']}, commit {mach['commit']}: {mach['cores']} cores ({mach['cpu']}), {mach['ram_gib']} GiB RAM, "
        f"{mach['os']}, Linux {mach['kernel']}, Xvfb + openbox; load average at start "
        f"{mach['load_average_at_start']}, at the end {mach.get('load_average_at_end', '?')} (other work on the machine "
        f"moves every figure). The program is the Release build, without the accessibility bridge. "
        f"The whole run took {results.get('seconds', '?')} s.",
        "",
        "## Against the targets",
        "",
        "| what | target | measured | met |",
        "|---|---|---|---|",
    ]
    for v in results.get("verdicts", []):
        met = {True: "yes", False: "**no**", None: "not measured"}[v["met"]]
        lines.append(f"| {v['what']} | {v['target']} | {v['value']} | {met} |")
    _precision(m, lines)
    _rate(m, lines)
    _alone(m, lines)
    return "\n".join(lines) + "\n"


def _precision(m, lines):
    if not m.get("precision"):
        return
    lines += ["", "## Delays side by side", "",
              "200 clicks into a managed window of another process (openbox without click-to-focus bindings) that "
              "logs its own CLOCK_MONOTONIC at each press. \"At the sender\": the program's own time of each click "
              "(VORNICK_CLICK_TRACE); xdotool has none. The bare wait is the program's wait alone "
              "(bench/helpers/linux/bare_wait: the same timer and spin, no Qt, no clicks): where it would click. "
              "CPU: of each sender's threads, from its first click received to its last. Times in ms.", "",
              "| | Vornick | xdotool | bare wait |", "|---|---|---|---|"]
    for delay in ("100", "10"):
        runs = _get(m, "precision", delay) or {}
        v, x, b = runs.get("vornick") or {}, runs.get("xdotool") or {}, runs.get("bare_wait") or {}

        def row(title, cell):
            lines.append(f"| {delay} ms: {title} | {cell(v)} | {cell(x)} | {cell(b)} |")
        row("clicks received", lambda r: r.get("error") or str(r.get("clicks", r.get("waits", DASH))))
        row("clicks before their deadline (sender)", lambda r: DASH if not r.get("sender") else
            f"{r['sender']['shorter']} of {r['sender']['intervals']}")
        row("lateness past the deadline at the sender, p50 / p99 / max", lambda r: _lateness(r.get("sender")))
        row("intervals as received, p50 / p99 / min / sd", lambda r: _spread(r.get("spread")))
        row("intervals at the sender, p50 / p99 / min / sd", lambda r: _spread(r.get("sender_spread")))
        row("drift over the run, as received", lambda r: _ms(_get(r, "spread", "drift_ms"), 2))
        row("click to receipt (X server + recorder), p50 / p99 / max",
            lambda r: DASH if not r.get("delivery") else
            " / ".join(_ms(r["delivery"][k], 3) for k in ("p50_ms", "p99_ms", "max_ms")))
        row("CPU per wall second (X server)", _cpu)
        row("CPU per wall second over the whole life, start-up included",
            lambda r: _pct2(r["cpu_program_life"]) if r.get("cpu_program_life") is not None else DASH)
    idle = _get(m, "precision", "idle") or {}
    if idle and "error" not in idle:
        lines.append(f"| idle, table filled: CPU (X server) | {_cpu(idle)} | | |")


def _rate(m, lines):
    rate = m.get("rate") or {}
    if not rate:
        return
    lines += ["", "## Click rate, all delays 0", "",
              "| openbox | sender | clicks/s received | sent | received | lost |", "|---|---|---|---|---|---|"]
    for key, title in (("no_click_to_focus", "without click-to-focus bindings"), ("openbox_stock", "stock bindings")):
        for sender in ("vornick", "xdotool"):
            r = _get(rate, key, sender) or {}
            if "error" in r:
                lines.append(f"| {title} | {sender} | failed: {r['error']} | | | |")
                continue
            lines.append(f"| {title} | {sender} | {_n(r.get('clicks_per_second'))} | {_n(r.get('clicks_sent'))} | "
                         f"{_n(r.get('clicks_received'))} | {r.get('clicks_lost', DASH)} |")
    free = _get(rate, "no_click_to_focus", "vornick_alt_a") or {}
    if "key_to_stop_ms" in free:
        lines += ["", f"Alt+A at full speed: key to the stop handled {_ms(free['key_to_stop_ms'], 2)} ms, to the last "
                  f"click sent {_ms(free.get('key_to_last_click_sent_ms'), 2)} ms, to the last click received "
                  f"{_ms(free.get('key_to_last_click_ms'), 2)} ms (xdotool key itself takes "
                  f"{_ms(free.get('xdotool_key_ms'))} ms); clicks sent after the stop: "
                  f"{free.get('clicks_sent_after_stop')}. In that run {free.get('clicks_lost')} clicks did not reach "
                  "the window: those sent while xdotool held Alt went to openbox's Alt+drag binding."]


def _alone(m, lines):
    lines += ["", "## The program alone", "", "| what | measured |", "|---|---|"]
    capture, startup, endurance = m.get("capture") or {}, m.get("startup") or {}, m.get("endurance") or {}
    if capture.get("available") is False:
        lines.append("| capture | not available: the Linux capture overlay is not on this branch yet |")
    elif "error" in capture:
        lines.append(f"| capture | failed: {capture['error']} |")
    elif capture:
        lines.append(f"| capture, press to the point in the table: p50 / p99 / max | {_ms(capture.get('p50_ms'), 2)} / "
                     f"{_ms(capture.get('p99_ms'), 2)} / {_ms(capture.get('max_ms'), 2)} ms; "
                     f"{capture.get('captured')} of {capture.get('captures')} captured |")
    if "error" in startup:
        lines.append(f"| start-up | failed: {startup['error']} |")
    elif startup:
        lines.append(f"| start-up to window mapped, median of 10: Vornick / bare Qt window | "
                     f"{_ms(startup.get('vornick_median_ms'))} / {_ms(startup.get('bare_median_ms'))} ms; "
                     f"Vornick's resident memory then {_mib(startup.get('rss_idle_bytes'))} |")
    if "error" in endurance:
        lines.append(f"| endurance | failed: {endurance['error']} |")
    elif endurance:
        lines.append(f"| endurance run | {_n(endurance.get('clicks_sent'))} clicks sent, "
                     f"{_n(endurance.get('clicks_received'))} received in {endurance.get('seconds', 0):.0f} s; "
                     f"{endurance.get('saves_intact')} of {endurance.get('saves_during_run')} auto-saves intact"
                     + (f" ({'; '.join(endurance['save_problems'])})" if endurance.get("save_problems") else "")
                     + " |")
        for when, s in (endurance.get("samples") or {}).items():
            lines.append(f"| memory {when} | resident {_mib(s.get('rss_bytes'))}, private {_mib(s.get('private_bytes'))}"
                         f" (of which written by the program {_mib(s.get('private_dirty_bytes'))}) |")
