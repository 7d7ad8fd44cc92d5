"""What the capture overlay of vornick.exe shows under Wine, read through the probe and a screenshot: the
lines in the picker's colour cross at the cursor over the whole overlay, the key colour never shows, the
desktop beside them looks as before, and the main window is disabled while the overlay is open."""

import unittest

import screen
from desktop import mouse_click, mouse_move, wait_until
from harness import only_for
from test_capture import CaptureTestCase
from win32_driver import WineProgram, find_x_windows

load_tests = only_for("windows")

KEY_COLOUR = (177, 213, 244)  # 16045489 as RGB: the overlay's invisible background
RED = (255, 0, 0)             # the picker's colour until the user changes it


class WineOverlayTest(CaptureTestCase):
    def start_backdrop(self):
        """Wine's minesweeper, as something on the desktop for the overlay to show through (a framed window:
        Wine stacks frameless windows of other programs above every framed one, the overlay included). Not
        Notepad: minimising the main window can hand it the focus, and its blinking caret then differs
        between the two screenshots."""
        mines = self.stopped_after_test(WineProgram("winemine", log_path=self.artifacts / "winemine.log"))
        wait_until(lambda: find_x_windows(mines.process.pid, "Mine"), 60, "the minesweeper's window")
        return mines

    def test_lines_cross_at_the_cursor_and_the_rest_shows_what_lies_beneath(self):
        app = self.start_vornick()
        self.start_backdrop()
        app.activate()
        before = self.artifacts / "before.png"
        screen.capture(before)

        main_box = self.open_overlay(app)
        self.assertFalse(app.window()["enabled"])
        mouse_move(300, 400)
        shot = self.artifacts / "overlay.png"
        app.wait_overlay_at(300, 400, shot)
        overlay = app.overlay_probe()
        self.assertEqual(overlay.value("rect", "透明标签1")[1], 400)
        self.assertEqual(overlay.value("rect", "透明标签2")[0], 300)

        left, top, right, bottom = app.overlay()["rect"]
        across = screen.rgb(shot, (left, 400, right, 401))[0]
        down = [row[0] for row in screen.rgb(shot, (300, top, 301, bottom))]
        self.assertEqual(set(across), {RED}, f"horizontal line (see {shot})")
        self.assertEqual(set(down), {RED}, f"vertical line (see {shot})")
        main_left, _, main_right, _ = main_box
        self.assertLess(290, main_left, "the main window is not where these regions expect it")
        beside = main_right + 10
        for box in [(10, 40, 290, 390), (10, 410, 290, bottom - 10), (beside, 40, right - 10, 390),
                    (beside, 410, right - 10, bottom - 10)]:
            now, then = screen.rgb(shot, box), screen.rgb(before, box)
            changed = sum(a != b for row_now, row_then in zip(now, then) for a, b in zip(row_now, row_then))
            self.assertEqual(changed, 0, f"{changed} pixels of {box} are hidden by the overlay (see {shot})")
            self.assertNotIn(KEY_COLOUR, {pixel for row in now for pixel in row})

        mouse_click(1)
        self.assertEqual(app.wait_text("状态标签", "坐标1写入成功！"), "坐标1写入成功！")
        self.assertEqual(app.texts("X坐标1", "Y坐标1"), {"X坐标1": "300", "Y坐标1": "400"})
        self.wait_closed(app, main_box)
        self.assertTrue(app.window()["enabled"])


if __name__ == "__main__":
    unittest.main()
