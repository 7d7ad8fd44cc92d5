"""Runs of the program into a target window of another process: the clicks that land (button, presses,
exact point, order, never early), the texts a person reads, the emergency stop Alt+A, and closing the window
in the middle of it all.

When a click was made is judged by the time the target's system stamped on its press (the X server's time,
or under Wine the tick count of the input), not by when the target read it. Timing is only checked for
sanity here (never early); how precise it is belongs to bench/."""

import json
import statistics
import time
import unittest

from desktop import wait_until
from driver import LEFT, RIGHT, ms_between
from harness import VornickTestCase

KINDS = {  # index in the click-kind box: (button, presses per click)
    0: (LEFT, 1),   # 左键单击
    1: (LEFT, 2),   # 左键双击
    2: (RIGHT, 1),  # 右键单击
    3: (RIGHT, 2),  # 右键双击
}
STOPPED = "当前状态：已停止运行！"
ENDED = "当前状态：循环结束！"


def fill_table(app, target, rows, loop_count, end_delay):
    """rows: {row number: (point in the target, kind index, delay text)}; the other rows stay empty."""
    texts = {"循环次数编辑框": loop_count, "编辑框1": end_delay}
    for n, (point, _, delay) in rows.items():
        x, y = target.point(*point)
        texts.update({f"X坐标{n}": str(x), f"Y坐标{n}": str(y), f"X坐标延时{n}": delay})
    app.set_texts(texts)
    for n, (_, kind, _) in rows.items():
        if kind != 0:
            app.select(f"X坐标指令{n}", kind)


def clicks(target, same_click_ms):
    """The clicks the target received, in order: dicts of button, at (screen point), presses, releases, ms
    (of the first press) and received_ms. Presses of one button at one point less than same_click_ms apart
    (keep it below every delay of the run) are one click."""
    found = []
    for event in target.events():
        if event["button"] == 2:  # the harness's markers
            continue
        at = (event["root_x"], event["root_y"])
        last = found[-1] if found else None
        if (event["event"] == "press" and
                (not last or (last["button"], last["at"]) != (event["button"], at)
                 or ms_between(last["ms"], event["ms"]) >= same_click_ms)):
            last = {"button": event["button"], "at": at, "presses": 0, "releases": 0, "ms": event["ms"],
                    "received_ms": event["received_ms"]}
            found.append(last)
        last["presses" if event["event"] == "press" else "releases"] += 1
    return found


def early_clicks(got, waits, slack_ms):
    """The clicks made before the delays in front of them had passed, counted from the first click: with
    deadlines kept, click k is never earlier than the first plus the waits before it, within `slack_ms`
    (the test case's stamp_slack_ms)."""
    early = []
    for k in range(1, len(got)):
        due = sum(waits[:k])
        made = ms_between(got[0]["ms"], got[k]["ms"])
        if made < due - slack_ms:
            early.append((k + 1, made, due))
    return early


def check_stops_before_the_next_click(case, stop, what):
    """Runs a table whose delays are 50 ms, then 0 (no wait at all in which anything else could come in,
    the end delay too), until `stop(app, target)` stops it; `stop` returns the server time after which no
    click may follow. Then the run ends as after any stop and the window is back."""
    for delay in ("50", "0"):
        with case.subTest(delay=delay):
            if delay == "0":
                case.needs("full-speed clicks into the target")
            target = case.start_click_target()
            app = case.start_vornick()
            fill_table(app, target, {1: ((60, 70), 0, delay), 2: ((220, 90), 0, delay),
                                     3: ((140, 300), 0, delay)}, loop_count="1000", end_delay=delay)
            app.click_control("启动")
            target.wait_presses(20)
            stopped_at = stop(app, target)
            case.assertEqual(app.wait_text("状态标签", ENDED), ENDED)
            target.mark()
            # A little leeway for the readings of the clock.
            late = [ms_between(stopped_at, p["ms"]) for p in target.presses()]
            late = [ms for ms in late if ms > 20]
            case.assertFalse(late, f"{len(late)} clicks made after {what}, the first {late[:1]} ms after")
            case.assertFalse(app.minimised())
            app.close()
            case.assertEqual(app.wait_exit(), 0)
            target.stop()


class RunTest(VornickTestCase):
    def test_rows_are_clicked_with_their_kind_place_count_and_delay(self):
        target = self.start_click_target()
        app = self.start_vornick()
        # Every kind once; row 5 empty does not end the pass; row 6 at the target's far corner.
        rows = {1: ((60, 70), 1, "150"), 2: ((220, 90), 2, "120"), 3: ((140, 300), 3, "100"),
                6: ((358, 358), 0, "130")}
        end_delay = 300
        fill_table(app, target, rows, loop_count="2", end_delay=str(end_delay))

        app.click_control("启动")
        target.wait_presses(1)
        minimised_during = wait_until(app.minimised, 30, "the window to minimise for the run")
        self.assertEqual(app.wait_text("状态标签", ENDED, timeout=120), ENDED)
        target.mark()

        # Loop count 2: each filled row twice in a row, and the pass twice.
        expected = []
        for _ in range(2):
            for point, kind, delay in rows.values():
                button, presses = KINDS[kind]
                expected += [{"button": button, "at": target.point(*point), "presses": presses,
                              "releases": presses, "wait": int(delay)}] * 2
            expected[-1] = {**expected[-1], "wait": expected[-1]["wait"] + end_delay}
        got = clicks(target, same_click_ms=50)
        self.assertEqual([{k: c[k] for k in ("button", "at", "presses", "releases")} for c in got],
                         [{k: e[k] for k in ("button", "at", "presses", "releases")} for e in expected])
        self.assertEqual(early_clicks(got, [e["wait"] for e in expected], self.stamp_slack_ms), [])

        self.assertEqual(app.text("标签1"), "当前循环次数：2")
        # 自动最小化 is checked at start: the window is down for the run and back up at its end.
        self.assertTrue(minimised_during)
        wait_until(lambda: not app.minimised(), 30, "the window to come back after the run")

    def test_a_10_ms_run_clicks_every_10_ms_as_received(self):
        target = self.start_click_target()
        app = self.start_vornick()
        # Two rows, five repeats, five passes, no end delay: 50 clicks, each followed by 10 ms.
        fill_table(app, target, {1: ((100, 100), 0, "10"), 2: ((200, 200), 0, "10")}, loop_count="5",
                   end_delay="0")
        app.click_control("启动")
        app.wait_text("状态标签", ENDED, timeout=120)
        target.mark()
        # Single clicks only, so every press is a click of its own: a busy X server can take one late and
        # the next on time, even within the same millisecond of its stamps.
        got = clicks(target, same_click_ms=0)
        self.assertEqual([(c["presses"], c["releases"]) for c in got], [(1, 1)] * 50)
        self.assertEqual([c["at"] for c in got],
                         ([target.point(100, 100)] * 5 + [target.point(200, 200)] * 5) * 5)
        self.assertEqual(early_clicks(got, [10] * 50, self.stamp_slack_ms), [])

        # For the record, not a test: the spacing as the target received the clicks.
        received = [b["received_ms"] - a["received_ms"] for a, b in zip(got, got[1:])]
        ordered = sorted(received)
        summary = {"intervals": len(received), "p50_ms": statistics.median(received),
                   "p99_ms": ordered[min(len(ordered) - 1, round(0.99 * (len(ordered) - 1)))],
                   "min_ms": ordered[0], "max_ms": ordered[-1],
                   # The stamps over the whole run, against 49 x 10 ms: the drift of the delays.
                   "first_to_last_ms": ms_between(got[0]["ms"], got[-1]["ms"]),
                   "all_ms": [round(v, 3) for v in received]}
        (self.artifacts / "intervals.json").write_text(json.dumps(summary, indent=1))
        print(f"\n  10 ms run as received: p50 {summary['p50_ms']:.3f} ms, p99 {summary['p99_ms']:.3f} ms, "
              f"min {summary['min_ms']:.3f} ms, max {summary['max_ms']:.3f} ms over {len(received)} intervals; "
              f"first to last click {summary['first_to_last_ms']} ms as stamped (490 ms due)")

    def test_alt_a_stops_a_run_before_its_next_click(self):
        def alt_a(app, target):
            watch = app.watch_text("状态标签", STOPPED)
            app.emergency_stop(target)
            # The stop routine sets the stop flag, then waits a second before it shows the stopped status;
            # the ten routines of one Alt+A take about ten seconds, after which the runner ends the run.
            return watch.ms() - 1000

        check_stops_before_the_next_click(self, alt_a, "Alt+A had stopped the run")

    def test_closing_the_window_mid_run_exits_0_at_once(self):
        for during in ("a click delay", "the stop sequence"):
            for minimised in (True, False):
                with self.subTest(during=during, minimised=minimised):
                    self.close_mid_run(during, minimised)

    def close_mid_run(self, during, minimised):
        """Closes the window while a run waits in `during`, the window minimised for the run or kept up."""
        if minimised:
            self.needs("closing a minimised window")
        target = self.start_click_target()
        app = self.start_vornick()
        if not minimised:
            app.click_control("自动最小化")
            wait_until(lambda: not app.checked("自动最小化"), 30, "自动最小化 to be unchecked")
        fill_table(app, target, {1: ((60, 70), 0, "500"), 2: ((220, 90), 0, "500")},
                   loop_count="1000", end_delay="1000")
        app.click_control("启动")
        target.wait_presses(2)
        if during == "the stop sequence":
            app.emergency_stop(target)
            app.wait_text("状态标签", STOPPED)
        app.close()
        closed = time.monotonic()
        self.assertEqual(app.wait_exit(), 0)
        self.assertLess(time.monotonic() - closed, 2.0, "the program took its time to end")
        target.stop()


if __name__ == "__main__":
    unittest.main()
