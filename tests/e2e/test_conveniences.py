"""The small buttons and boxes of the main window, clicked with the mouse as a person would: fill the
delays, clear the coordinates, the click-through switch, keep on top, and auto-minimise in a run."""

import unittest

from desktop import wait_until
from harness import VornickTestCase
from settings_file import COORDINATE_BOXES as COORDINATES, DELAY_BOXES as DELAYS

ENDED = "当前状态：循环结束！"


class TableButtonsTest(VornickTestCase):
    def test_fill_delays_then_clear_coordinates(self):
        app = self.start_vornick()
        app.set_texts({box: str(100 + i) for i, box in enumerate(COORDINATES)})
        app.select("X坐标指令2", 3)
        # 单次延时's text: its leading integer goes into every delay box, full-width digits read as digits.
        for typed, written in [("250ms", "250"), ("１５０", "150"), ("abc", "0")]:
            with self.subTest(typed=typed):
                if typed.isascii():
                    app.type_into("X坐标总延时", typed)
                else:
                    app.set_text("X坐标总延时", typed)
                app.click_control("一键填入")
                app.wait_text("状态标签", "延时已写入！")
                wait_until(lambda: set(app.texts(*DELAYS).values()) == {written}, 30, f"every delay to be {written}")
                self.assertEqual(app.text("X坐标总延时"), typed)
                # Another status in between, so that the next fill's status is its own.
                app.click_control("一键清空")
                app.wait_text("状态标签", "坐标已清空！")

        app.set_texts({box: str(100 + i) for i, box in enumerate(COORDINATES)})
        app.set_texts({"循环次数编辑框": "3", "编辑框1": "900", "X坐标延时4": "70"})
        kept = app.texts(*DELAYS, "X坐标总延时", "循环次数编辑框", "编辑框1", "标签1")
        app.click_control("一键清空")
        app.wait_text("状态标签", "坐标已清空！")
        self.assertEqual(app.texts(*COORDINATES, *kept), {**dict.fromkeys(COORDINATES, ""), **kept})
        self.assertEqual([app.selected(f"X坐标指令{n}") for n in (1, 2)], [0, 3])


class WindowSwitchesTest(VornickTestCase):
    def test_click_through_switch_alternates_one_visible_button(self):
        app = self.start_vornick()

        def shown():
            return [app.visible("关闭穿透"), app.visible("开启穿透")]
        self.assertEqual(shown(), [True, False])
        # The two lie on one place: a person clicks the caption they see.
        for pressed, expected in [("关闭穿透", [False, True]), ("开启穿透", [True, False]),
                                  ("关闭穿透", [False, True])]:
            app.click_control(pressed)
            wait_until(lambda: shown() == expected, 30, f"关闭穿透, 开启穿透 visible: {expected}")

    def test_keep_on_top_check_box_switches_the_window_state(self):
        self.needs("keep on top")
        app = self.start_vornick()
        window = app.x_window
        self.assertTrue(app.on_top())
        for checked in (False, True, False):
            app.click_control("保持最前")
            wait_until(lambda: app.checked("保持最前") == checked and app.on_top() == checked, 30,
                       f"保持最前 checked and the window on top both {checked}")
        # Switched on the same X window, not a new one.
        self.assertEqual(app.x_window, window)
        self.assertTrue(app.shown())


class AutoMinimiseTest(VornickTestCase):
    def test_a_run_minimises_the_window_only_while_the_box_is_checked(self):
        for checked in (True, False):
            with self.subTest(checked=checked):
                target = self.start_click_target()
                app = self.start_vornick()
                box = app.frame_box()
                if not checked:
                    app.click_control("自动最小化")
                    wait_until(lambda: not app.checked("自动最小化"), 30, "自动最小化 to be unchecked")
                texts = {"循环次数编辑框": "2", "编辑框1": "300"}
                for n, point in enumerate([(60, 70), (220, 90), (140, 300)], 1):
                    x, y = target.point(*point)
                    texts.update({f"X坐标{n}": str(x), f"Y坐标{n}": str(y), f"X坐标延时{n}": "400"})
                app.set_texts(texts)

                app.click_control("启动")
                target.wait_presses(1)
                states = []
                while app.text("状态标签") != ENDED:
                    states.append(app.minimised())
                self.assertTrue(states, "the run ended before the window could be looked at")
                self.assertEqual(True in states, checked, states)
                app.wait_restored(box)
                target.mark()
                self.assertEqual(len(target.presses()), 3 * 2 * 2)
                app.close()
                self.assertEqual(app.wait_exit(), 0)
                target.stop()


if __name__ == "__main__":
    unittest.main()
