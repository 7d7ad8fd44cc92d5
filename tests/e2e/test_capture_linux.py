"""What the capture overlay of the native program is on X11: one window that bypasses the window manager over
the whole desktop, shaped to its red lines and read-out so that everything else shows what lies beneath (no key
colour anywhere), and the click-through switch deciding whether the capture click also reaches the window
below, where the lines take it and where a see-through pixel lets it pass."""

import shutil
import unittest

import screen
from desktop import mouse_click, mouse_move, screen_size, wait_until
from harness import only_for
from linux_driver import ARTIFACTS_DIR, click_before_anyone_sees_the_move, press_keys, red_ish
from test_capture import CaptureTestCase

load_tests = only_for("linux")

KEY_COLOUR = (177, 213, 244)  # the overlay's background, which must never be seen
WHITE = (255, 255, 255)       # the click target's background


class OverlayShapeTest(CaptureTestCase):
    def test_the_overlay_shows_only_its_lines_and_read_out_over_what_lies_beneath(self):
        target = self.start_click_target()
        app = self.start_vornick()
        before = screen.capture(self.artifacts / "before.png")
        main_box = self.open_overlay(app)
        # One window over the whole desktop: every monitor, panels included.
        self.assertEqual([box for _, box in app.overlays()], [(0, 0, *screen_size())])
        main_left, _, main_right, _ = main_box
        x, y = target.point(150, 120)
        mouse_move(x, y)
        shot = self.artifacts / "overlay.png"
        app.wait_overlay_at(x, y, shot)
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
                app.wait_overlay_at(x, y, self.artifacts / f"lines-{row}.png")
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
