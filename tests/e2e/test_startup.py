"""The program starts into its window (title, every control with its first text and state, Chinese drawn with
real glyphs; where the window system lets it: its size with the frame, centred on the work area, on top), and
ends with status 0 when the window is closed."""

import shutil
import unittest

import screen
from desktop import screen_size, wait_until, work_area
from driver import TITLE_PREFIX
from harness import VornickTestCase

# The status line's first text is the build's (Vornick.FIRST_STATUS).
FIRST_TEXTS = {
    "标签1": "当前循环次数：0",
    "自动保存": "自动保存坐标：勾选后15s自动覆盖一次！",
    "水平坐标": "请点击左侧准星开始获取坐标！",
    "标签3": "坐标保存目前只提供保存一次及覆盖，急停快捷键（Alt+A）",
    "X坐标总延时": "100",
    "循环次数编辑框": "1",
    "编辑框1": "1000",
    "关闭穿透": "关闭穿透",
    "启动": "启动",
    **{f"X坐标{n}": "" for n in range(1, 11)},
    **{f"Y坐标{n}": "" for n in range(1, 11)},
    **{f"X坐标延时{n}": "100" for n in range(1, 11)},
    **{f"X坐标指令{n}": "左键单击" for n in range(1, 11)},
}
# The form's outer size, caption and menu bar included; the window manager's frame differs a little from
# the one the size was drawn for.
FORM_SIZE = (492, 603)
SIZE_SLACK = 10
# A label of Chinese characters only, all different: drawn without a CJK font they would all be one box.
CHINESE_LABEL = "水平坐标"


class StartupTest(VornickTestCase):
    def test_window_is_shown_with_its_first_texts_in_chinese_glyphs(self):
        app = self.start_vornick()
        # First, so that it is there to look at whatever fails below.
        shutil.copy(app.screenshot(self.artifacts / "window.png"), self.artifacts_root / "main-window.png")
        self.assertTrue(app.title().startswith(TITLE_PREFIX), app.title())
        self.assertTrue(app.shown())
        expected = {**FIRST_TEXTS, "状态标签": app.FIRST_STATUS}
        self.assertEqual(app.texts(*expected), expected)
        self.assertEqual({name: app.checked(name) for name in ("保持最前", "自动最小化", "选择框1")},
                         {"保持最前": True, "自动最小化": True, "选择框1": False})

        shot = self.artifacts / "screen.png"
        seen = []
        label = app.control_box(CHINESE_LABEL)

        def rendered():
            screen.capture(shot)
            shapes = screen.glyph_shapes(screen.gray(shot, label))
            seen[:] = [len(shapes), len(set(shapes))]
            return screen.looks_like_rendered_text(shapes)
        # The window may still be painting: look again until the text is there.
        try:
            wait_until(rendered, 30, "the label's Chinese text to be drawn", interval=0.5)
        except AssertionError:
            self.fail(f"{CHINESE_LABEL} at {label} shows {seen[0]} glyphs of which {seen[1]} differ: boxes or "
                      f"nothing instead of Chinese characters (see {shot})")

    def test_window_has_the_form_size_centred_on_the_work_area_and_on_top(self):
        self.needs("window placement")
        self.needs("keep on top")
        app = self.start_vornick()
        first_box = app.frame_box()
        left, top, right, bottom = first_box
        self.assertLessEqual(abs(right - left - FORM_SIZE[0]), SIZE_SLACK, first_box)
        self.assertLessEqual(abs(bottom - top - FORM_SIZE[1]), SIZE_SLACK, first_box)
        area_left, area_top, area_width, area_height = work_area()
        screen_width, screen_height = screen_size()
        boxes = [first_box]

        def centred():
            # Centred once the window manager's frame is known: the window may move a little after it shows.
            # Across, the screen's middle is the work area's; down, the Windows build takes the screen's and
            # the Linux build the work area's, and both keep the window inside the work area.
            boxes.append(app.frame_box())
            left, top, right, bottom = boxes[-1]
            middle_y = (top + bottom) / 2
            return (abs((left + right) / 2 - (area_left + area_width / 2)) <= 2
                    and min(abs(middle_y - (area_top + area_height / 2)), abs(middle_y - screen_height / 2)) <= 2
                    and area_left <= left and right <= area_left + area_width
                    and area_top <= top and bottom <= area_top + area_height)
        try:
            wait_until(centred, 10, "the window to be centred inside the work area")
        except AssertionError as e:
            self.fail(f"{e}: it was at {first_box}, then {boxes[-1]}; the work area is {work_area()}, the screen "
                      f"{screen_width}x{screen_height}")
        self.assertTrue(app.on_top())

    def test_closing_the_window_exits_0(self):
        for how in ("close button", "alt+F4"):
            with self.subTest(how):
                app = self.start_vornick()
                app.close() if how == "close button" else app.close_with_alt_f4()
                self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
