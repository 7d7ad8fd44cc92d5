"""Point capture as a person does it: a real click on the crosshair picture opens the overlay and minimises
the main window; the lines and the read-out follow the mouse; the next left click anywhere writes the
pointer's place into the first free row, closes the overlay and brings the main window back (and, with
click-through on, as at start, reaches the window below). Other buttons and Esc write nothing; a full table
is reported."""

import unittest

from desktop import wait_until
from harness import VornickTestCase
from settings_file import table_file

FULL_STATUS = "您已成功写入所有坐标，请点启动开始运行！"
COORDINATES = [f"{axis}坐标{row}" for row in range(1, 11) for axis in "XY"]


class CaptureTestCase(VornickTestCase):
    def setUp(self):
        super().setUp()
        self.needs("capture overlay")

    def open_overlay(self, app):
        """Clicks the crosshair picture; returns the main window's place once the overlay is up and the main
        window has made way for it."""
        main_box = app.frame_box()
        app.click_control("准星")
        wait_until(app.overlay_open, 60, "the capture overlay")
        app.wait_minimised()
        return main_box

    def wait_closed(self, app, main_box):
        wait_until(lambda: not app.overlay_open(), 30, "the overlay to close")
        app.wait_restored(main_box)


class CaptureTest(CaptureTestCase):
    def test_left_clicks_fill_the_first_free_row_and_reach_the_window_below(self):
        target = self.start_click_target()
        app = self.start_vornick()
        table = dict.fromkeys(COORDINATES, "")
        steps = [  # (boxes emptied first, point in the target, row written)
            ({}, (90, 110), 1),
            ({}, (300, 40), 2),
            # Row 1 with an empty Y is free again: both of its boxes are written.
            ({"Y坐标1": ""}, (50, 330), 1),
        ]
        for step, (emptied, point, row) in enumerate(steps, 1):
            with self.subTest(point=point, row=row):
                app.set_texts(emptied)
                table.update(emptied)
                main_box = self.open_overlay(app)
                x, y = target.point(*point)
                self.move_pointer(x, y)
                app.wait_overlay_at(x, y, self.artifacts / f"overlay-{step}.png")
                pressed = len(target.presses())
                self.click(1)
                self.assertEqual(app.wait_text("状态标签", f"坐标{row}写入成功！"), f"坐标{row}写入成功！")
                table.update({f"X坐标{row}": str(x), f"Y坐标{row}": str(y)})
                self.assertEqual(app.texts(*COORDINATES), table)
                self.wait_closed(app, main_box)
                target.mark()
                presses = target.presses()[pressed:]
                self.assertEqual([(p["button"], p["root_x"], p["root_y"]) for p in presses], [(1, x, y)])

    def test_other_buttons_and_esc_write_nothing(self):
        app = self.start_vornick()
        main_box = self.open_overlay(app)
        self.move_pointer(640, 300)
        app.wait_overlay_at(640, 300, self.artifacts / "before-right-click.png")
        self.click(3)
        self.click(2)
        # The overlay follows the pointer afterwards: it stayed open and goes on (and both clicks have been
        # handled by then).
        self.move_pointer(600, 250)
        app.wait_overlay_at(600, 250, self.artifacts / "after-right-click.png")
        self.assertTrue(app.overlay_open())
        self.assertEqual(app.text("X坐标1"), "")

        app.escape_overlay()
        self.wait_closed(app, main_box)
        self.assertEqual(set(app.texts(*COORDINATES).values()), {""})
        self.assertEqual(app.text("状态标签"), app.FIRST_STATUS)

    def test_a_full_table_is_reported_and_left_alone_and_the_window_comes_back_under_its_message(self):
        # Row 4 holds the boxes' own names: text, so occupied.
        rows = {box: box if box.endswith("坐标4") else str(50 + i) for i, box in enumerate(COORDINATES)}
        app = self.start_vornick(settings=table_file(rows))
        self.assertEqual(app.texts(*COORDINATES), rows)
        main_box = self.open_overlay(app)
        self.move_pointer(500, 500)
        app.wait_overlay_at(500, 500, self.artifacts / "overlay.png")
        self.click(1)
        box = app.message_box("警告:")
        try:
            self.assertEqual((box["text"], box["buttons"]), ("坐标已满，请开始运行！", [app.OK_BUTTON]))
            # The overlay closes while the message is still shown, and the main window comes back under it (a
            # window manager does not restore a window whose modal transient is already up, so the box must
            # not come first).
            self.wait_closed(app, main_box)
            self.assertEqual(app.text("状态标签"), FULL_STATUS)
            self.assertEqual(app.texts(*COORDINATES), rows)
        finally:
            app.press_ok(box)


if __name__ == "__main__":
    unittest.main()
