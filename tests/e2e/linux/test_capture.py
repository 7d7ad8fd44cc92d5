"""Point capture of the native program as a person does it: a real click on the crosshair picture opens the
overlay (a window above everything, over the work area, showing only its red lines and read-out) and
minimises the main window; the next left click anywhere writes the pointer's place into the first free row,
closes the overlay and brings the main window back. Other buttons and Esc write nothing; a full table is
reported. With click-through on, the capture click also reaches the window below; with it off, only a press
on a see-through pixel does."""

import shutil
import unittest

from linux_driver import (ARTIFACTS_DIR, VornickTestCase, click_before_anyone_sees_the_move, mouse_click,
                          mouse_move, press_keys, wait_until, work_area, xdotool)
from settings_file import table_file
import screen  # after linux_driver, which puts it on the path

KEY_COLOUR = (177, 213, 244)  # the overlay's background, which must never be seen
WHITE = (255, 255, 255)       # the click target's background
WAITING_STATUS = "当前状态：等待探测或手动填写坐标！"
FULL_STATUS = "您已成功写入所有坐标，请点启动开始运行！"
COORDINATES = [f"{axis}坐标{row}" for row in range(1, 11) for axis in "XY"]


def red_ish(pixel):
    r, g, b = pixel
    return r >= 200 and g <= 60 and b <= 60


class CaptureTestCase(VornickTestCase):
    def open_overlay(self, app):
        """Clicks the crosshair picture; returns the main window's place once the overlay is up over the work
        area and the main window has made way for it."""
        main_box = app.frame_box()
        app.click_control("准星")
        wait_until(app.overlays, 30, "the capture overlay")
        self.assertEqual([box for _, box in app.overlays()], [work_area()])
        app.wait_minimised()
        return main_box

    def wait_closed(self, app, main_box):
        wait_until(lambda: not app.overlays(), 30, "the overlay to close")
        app.wait_restored(main_box)

    def wait_lines_at(self, x, y, shot):
        """Waits until a screenshot (saved to shot) shows both lines through x, y across the work area and the
        read-out's red text beside them: the overlay has followed the pointer there."""
        left, top, width, height = work_area()
        seen = []

        def drawn():
            screen.capture(shot)
            across = screen.rgb(shot, (left, y, left + width, y + 1))[0]
            down = [row[0] for row in screen.rgb(shot, (x, top, x + 1, top + height))]
            read_out = screen.rgb(shot, (x + 10, y + 5, min(x + 150, left + width), min(y + 60, top + height)))
            seen[:] = [sum(not red_ish(p) for p in across), sum(not red_ish(p) for p in down),
                       sum(red_ish(p) for row in read_out for p in row)]
            return seen[0] == 0 and seen[1] == 0 and seen[2] > 0
        try:
            wait_until(drawn, 60, f"red lines through ({x}, {y}) and the read-out", interval=0.2)
        except AssertionError as e:
            self.fail(f"{e}: last seen {seen[0]} pixels not red across, {seen[1]} down, {seen[2]} red in the "
                      f"read-out; work area {work_area()}, pointer {xdotool('getmouselocation')} (see {shot})")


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
        for emptied, point, row in steps:
            with self.subTest(point=point, row=row):
                app.set_texts(emptied)
                table.update(emptied)
                main_box = self.open_overlay(app)
                x, y = target.point(*point)
                mouse_move(x, y)
                pressed = len(target.presses())
                mouse_click(1)
                self.assertEqual(app.wait_text("状态标签", f"坐标{row}写入成功！"), f"坐标{row}写入成功！")
                table.update({f"X坐标{row}": str(x), f"Y坐标{row}": str(y)})
                self.assertEqual(app.texts(*COORDINATES), table)
                self.wait_closed(app, main_box)
                target.mark()
                presses = target.presses()[pressed:]
                self.assertEqual([(p["button"], p["root_x"], p["root_y"]) for p in presses], [(1, x, y)])

    def test_the_overlay_shows_only_its_lines_and_read_out_over_what_lies_beneath(self):
        target = self.start_click_target()
        app = self.start_vornick()
        before = screen.capture(self.artifacts / "before.png")
        main_box = self.open_overlay(app)
        main_left, _, main_right, _ = main_box
        x, y = target.point(150, 120)
        mouse_move(x, y)
        shot = self.artifacts / "overlay.png"
        self.wait_lines_at(x, y, shot)
        shutil.copy(shot, ARTIFACTS_DIR / "overlay.png")

        self.assertEqual(screen.colour_count(shot, KEY_COLOUR), 0, f"key-colour pixels in {shot}")
        t_left, t_top, t_width, t_height = target.box
        t_right, t_bottom = t_left + t_width, t_top + t_height
        # The read-out lies right of and below the pointer; the other three quarters show the target.
        for box in [(t_left, t_top, x, y), (x + 1, t_top, t_right, y), (t_left, y + 1, x, t_bottom)]:
            colours = {p for row in screen.rgb(shot, box) for p in row}
            self.assertEqual(colours, {WHITE}, f"the target under {box} (see {shot})")
        # The read-out beside the pointer: red text on the target, nothing of its own box.
        read_out = {p for row in screen.rgb(shot, (x + 10, y + 5, t_right, t_bottom)) for p in row}
        self.assertIn(WHITE, read_out)
        self.assertTrue(any(map(red_ish, read_out)), f"no read-out text (see {shot})")
        self.assertEqual({p for p in read_out if p != WHITE and not red_ish(p)}, set())
        # The desktop beside the main window (minimised now) and below the target looks as it did.
        for box in [(main_right + 10, 10, 1270, y - 10), (main_right + 10, y + 10, 1270, 970),
                    (t_left, t_bottom + 10, x - 10, 970)]:
            self.assertEqual(screen.rgb(shot, box), screen.rgb(before, box), f"the desktop under {box}")
        self.assertLess(t_right, main_left, "the main window is not where these regions expect it")

        press_keys("Escape")
        self.wait_closed(app, main_box)

    def test_other_buttons_and_esc_write_nothing(self):
        app = self.start_vornick()
        main_box = self.open_overlay(app)
        mouse_move(640, 300)
        mouse_click(3)
        mouse_click(2)
        # The lines follow the pointer afterwards: the overlay stayed open and goes on.
        mouse_move(600, 250)
        self.wait_lines_at(600, 250, self.artifacts / "after-right-click.png")
        self.assertEqual(len(app.overlays()), 1)

        press_keys("Escape")
        self.wait_closed(app, main_box)
        self.assertEqual(set(app.texts(*COORDINATES).values()), {""})
        self.assertEqual(app.text("状态标签"), WAITING_STATUS)

    def capture_into_a_full_table(self):
        """Starts with all ten rows filled and captures; returns (app, table, message box, main window's place)."""
        # Row 4 holds the boxes' own names: text, so occupied.
        rows = {box: box if box.endswith("坐标4") else str(50 + i) for i, box in enumerate(COORDINATES)}
        app = self.start_vornick(settings=table_file(rows))
        self.assertEqual(app.texts(*COORDINATES), rows)
        main_box = self.open_overlay(app)
        mouse_move(500, 500)
        mouse_click(1)
        return app, rows, app.message_box(), main_box

    def test_a_full_table_is_reported_and_left_alone(self):
        app, rows, box, _ = self.capture_into_a_full_table()
        self.assertEqual((box["title"], box["text"], list(box["buttons"])), ("警告:", ["坐标已满，请开始运行！"], ["确定"]))
        # The overlay has closed while the message is still shown.
        wait_until(lambda: not app.overlays(), 30, "the overlay to close")
        self.assertEqual(app.text("状态标签"), FULL_STATUS)
        self.assertEqual(app.texts(*COORDINATES), rows)
        app.dismiss(box, "确定")

    # The main window comes back under its message box (a window manager does not restore a window
    # whose modal transient is already up, so the box must not come first).
    def test_a_full_table_brings_the_main_window_back_under_its_message(self):
        app, _, box, main_box = self.capture_into_a_full_table()
        try:
            self.wait_closed(app, main_box)
        finally:
            app.dismiss(box, "确定")


class ClickThroughTest(CaptureTestCase):
    def test_the_capture_click_reaches_the_window_below_where_the_overlay_lets_it(self):
        target = self.start_click_target()
        app = self.start_vornick()
        cases = [  # (click-through, pointer, press at, reaches the target)
            # On (the start-up state): the whole overlay lets clicks through, its lines too.
            (True, (100, 100), None, True),
            # Off: the lines through the pointer take the press ...
            (False, (200, 150), None, False),
            # ... a see-through pixel does not: a press made before the lines have followed the mouse.
            (False, (200, 150), (260, 300), True),
        ]
        for row, (through, pointer, press_at, reaches) in enumerate(cases, 1):
            with self.subTest(click_through=through, press_at=press_at):
                if app.visible("关闭穿透") != through:
                    app.click_control("关闭穿透" if app.visible("关闭穿透") else "开启穿透")
                    wait_until(lambda: app.visible("开启穿透") != through, 30, "the switch to show the mode")
                main_box = self.open_overlay(app)
                x, y = target.point(*pointer)
                mouse_move(x, y)
                self.wait_lines_at(x, y, self.artifacts / f"lines-{row}.png")
                pressed = len(target.presses())
                if press_at is None:
                    mouse_click(1)
                else:
                    x, y = target.point(*press_at)
                    click_before_anyone_sees_the_move(x, y)
                app.wait_text("状态标签", f"坐标{row}写入成功！")
                self.assertEqual(app.texts(f"X坐标{row}", f"Y坐标{row}"), {f"X坐标{row}": str(x), f"Y坐标{row}": str(y)})
                self.wait_closed(app, main_box)
                target.mark()
                self.assertEqual([(p["root_x"], p["root_y"]) for p in target.presses()[pressed:]],
                                 [(x, y)] if reaches else [])


if __name__ == "__main__":
    unittest.main()
