"""Capture on a Wayland output at scale 2 that lies left of and below the origin: the overlay's surface there
draws the lines through the pointer across that output alone, and the capture writes the point in the
compositor's layout, negative coordinates included, where a run clicks."""

import unittest

import screen
from harness import only_for
from linux_driver import red_ish
from test_capture import CaptureTestCase
from wayland_driver import MAIN_OUTPUT, sway_outputs

load_tests = only_for("wayland")

SCALED_OUTPUT = "HEADLESS-2"


class ScaledOutputCaptureTest(CaptureTestCase):
    def test_a_capture_on_a_scaled_output_left_of_the_origin_writes_its_layout_point(self):
        left, top, _, _ = sway_outputs()[SCALED_OUTPUT]
        self.assertLess(left, 0, f"{SCALED_OUTPUT} should lie left of the origin")
        # The main window first: sway opens it on the output that has the focus, which the target takes.
        app = self.start_vornick()
        target = self.start_click_target(box=(left + 20, top + 20, 360, 360))
        main_box = self.open_overlay(app)
        x, y = target.point(100, 50)
        self.move_pointer(x, y)
        app.wait_overlay_at(x, y, self.artifacts / "overlay.png")
        # The other output shows nothing of the lines: they run across the pointer's output only.
        main_left, main_top, main_width, _ = sway_outputs()[MAIN_OUTPUT]
        shot = screen.capture(self.artifacts / "main-output.png")
        row = screen.rgb(shot, (0, y - main_top, main_width, y - main_top + 1))[0]
        self.assertEqual(sum(map(red_ish, row)), 0, f"the lines cross {MAIN_OUTPUT} too (see {shot})")

        pressed = len(target.presses())
        self.click(1)
        self.assertEqual(app.wait_text("状态标签", "坐标1写入成功！"), "坐标1写入成功！")
        self.assertEqual(app.texts("X坐标1", "Y坐标1"), {"X坐标1": str(x), "Y坐标1": str(y)})
        self.wait_closed(app, main_box)
        target.mark()
        self.assertEqual([(p["button"], p["root_x"], p["root_y"]) for p in target.presses()[pressed:]], [(1, x, y)])


if __name__ == "__main__":
    unittest.main()
