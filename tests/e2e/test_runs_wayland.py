"""Runs as a Wayland client click at points of the compositor's global layout: on an output at scale 2 that
lies left of and below the origin too, every kind lands at its exact point in the window there; and a point
on a window's first row or column is the window's, wherever it lies."""

import unittest

from harness import VornickTestCase, only_for
from test_runs import ENDED, KINDS, clicks, fill_table
from wayland_driver import sway_outputs

load_tests = only_for("wayland")

SCALED_OUTPUT = "HEADLESS-2"


class ScaledOutputTest(VornickTestCase):
    def test_every_kind_lands_at_its_point_on_a_scaled_output_left_of_the_origin(self):
        left, top, width, height = sway_outputs()[SCALED_OUTPUT]
        self.assertLess(left, 0, f"{SCALED_OUTPUT} should lie left of the origin")
        target = self.start_click_target(box=(left + 20, top + 20, 360, 360))
        app = self.start_vornick()
        # The target's corners and two points between; every kind once.
        rows = {1: ((0, 0), 0, "100"), 2: ((359, 359), 1, "100"), 3: ((17, 301), 2, "100"), 4: ((250, 3), 3, "100")}
        fill_table(app, target, rows, loop_count="1", end_delay="0")
        app.click_control("启动")
        self.assertEqual(app.wait_text("状态标签", ENDED), ENDED)
        target.mark()

        expected = [{"button": KINDS[kind][0], "at": target.point(*point), "presses": KINDS[kind][1],
                     "releases": KINDS[kind][1]} for point, kind, _ in rows.values()]
        got = clicks(target, same_click_ms=50)
        self.assertEqual([{k: c[k] for k in ("button", "at", "presses", "releases")} for c in got], expected)
        # In the window's own coordinates too: the target's place in the layout is where sway has it.
        self.assertEqual([(e["x"], e["y"]) for e in target.raw_events() if e["event"] == "press" and e["button"] != 2],
                         [point for point, kind, _ in rows.values() for _ in range(KINDS[kind][1])])


class WindowEdgeTest(VornickTestCase):
    def test_points_on_a_windows_first_row_and_column_land_in_it(self):
        # sway takes the pointer's place as a fraction of the layout (here 1920 x 800 from -640, 0): at 325
        # across and 29 down the fraction times the size comes out a hair below the whole number, which
        # lies in the pixel before it unless the click aims inside the pixel.
        target = self.start_click_target(box=(325, 29, 80, 60))  # above the main window
        app = self.start_vornick()
        rows = {1: ((0, 0), 0, "100"), 2: ((0, 30), 0, "100"), 3: ((30, 0), 0, "100")}
        fill_table(app, target, rows, loop_count="1", end_delay="0")
        app.click_control("启动")
        self.assertEqual(app.wait_text("状态标签", ENDED), ENDED)
        target.mark()
        self.assertEqual([(e["x"], e["y"]) for e in target.raw_events() if e["event"] == "press" and e["button"] != 2],
                         [point for point, _, _ in rows.values()])


if __name__ == "__main__":
    unittest.main()
