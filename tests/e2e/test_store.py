"""The table in the settings file, as a person uses it: saved from the menu with its confirmation, loaded at
start and reloaded from the menu after the file was edited, saved 15 s after 自动保存坐标 is checked, and a
save that cannot be written says so and keeps the old file. Both builds write the same file: GBK, CR LF."""

import subprocess
import time
import unittest

from desktop import wait_until
from driver import SETTINGS_FILE_NAME
from harness import VornickTestCase
from settings_file import HAND_EDITED_FILE, HAND_EDITED_LOADED, gbk_lines, table_file

SAVED = "已成功保存或覆盖！"
CAPTION = "提示："
MENU = "坐标保存读取"


class SaveTest(VornickTestCase):
    def test_menu_save_writes_the_table_as_gbk_and_confirms(self):
        app = self.start_vornick()
        typed = {"X坐标1": "120", "Y坐标1": "340", "X坐标延时2": "250", "编辑框1": "2000"}
        for box, text in typed.items():
            app.type_into(box, text)
        # Text no keyboard of ours types: full-width digits and Chinese, stored as they are.
        pasted = {"Y坐标3": "３００", "X坐标4": "左上"}
        app.set_texts(pasted)

        app.menu(MENU, "保存坐标")
        box = app.message_box(CAPTION)
        self.assertEqual((box["title"], box["text"], box["buttons"]), (CAPTION, SAVED, [app.OK_BUTTON]))
        self.assertIn(box["owned"], (True, None))  # None: the window system does not say
        # The file is complete before the box asks for OK.
        saved = app.settings_path.read_bytes()
        self.assertEqual(saved, table_file({**typed, **pasted}))
        lines = saved.decode("gbk").split("\r\n")
        self.assertIn("X坐标4=左上", lines)
        self.assertIn("X坐标延时=2000", lines)
        app.press_ok(box)
        # Replaced in one piece: nothing but the file is left beside it.
        self.assertEqual([p.name for p in app.documents.iterdir()], [SETTINGS_FILE_NAME])


class FailedSaveTest(VornickTestCase):
    def test_a_save_into_a_folder_that_refuses_it_says_why_and_keeps_the_old_file(self):
        app = self.start_vornick()
        app.set_text("X坐标1", "120")
        app.menu(MENU, "保存坐标")
        app.press_ok(app.message_box(CAPTION))
        old = app.settings_path.read_bytes()

        # Immutable: not even root may add a file to the folder or rename one into it (as root a mode
        # change does not stop writes).
        locked = subprocess.run(["chattr", "+i", str(app.documents)], capture_output=True)
        if locked.returncode != 0:
            self.skipTest(f"chattr cannot lock {app.documents}: {locked.stderr.decode(errors='replace')}")
        self.addCleanup(subprocess.run, ["chattr", "-i", str(app.documents)], check=True)
        app.set_text("X坐标1", "999")
        app.menu(MENU, "保存坐标")
        box = app.message_box(CAPTION)
        self.assertEqual(box["buttons"], [app.OK_BUTTON], box["text"])
        text = box["text"]
        self.assertTrue(text.startswith("保存失败，坐标没有写入文件！"), text)
        for detail in app.save_refused_details():
            self.assertIn(detail, text)
        self.assertNotIn(SAVED, text)
        app.press_ok(box)
        self.assertEqual(app.settings_path.read_bytes(), old)
        self.assertEqual([p.name for p in app.documents.iterdir()], [SETTINGS_FILE_NAME])


class LoadTest(VornickTestCase):
    def test_file_is_loaded_at_start_and_reloaded_from_the_menu_after_an_edit(self):
        app = self.start_vornick(settings=HAND_EDITED_FILE)
        expected = dict(HAND_EDITED_LOADED)
        self.assertEqual(app.texts(*expected), expected)

        # What a load never touches, and a box whose key the edited file no longer has.
        app.select("X坐标指令1", 3)
        app.set_texts({"循环次数编辑框": "7", "X坐标总延时": "55", "Y坐标2": "typed"})

        edited = gbk_lines("[配置1]", "X坐标1=33", "X坐标延时2=450", "Y坐标10=左")
        app.settings_path.write_bytes(edited)
        app.menu(MENU, "读取坐标")
        app.wait_text("X坐标1", "33")
        expected.update({"X坐标1": "33", "X坐标延时2": "450", "Y坐标10": "左", "Y坐标2": "typed",
                         "循环次数编辑框": "7", "X坐标总延时": "55"})
        self.assertEqual(app.texts(*expected), expected)
        self.assertEqual(app.selected("X坐标指令1"), 3)
        # A load writes nothing.
        self.assertEqual(app.settings_path.read_bytes(), edited)


class AutoSaveTest(VornickTestCase):
    def test_checking_the_box_saves_the_table_about_15_s_later(self):
        app = self.start_vornick()
        app.set_text("X坐标2", "640")
        checked_at = time.monotonic()
        # Qt's accessible "Toggle" does not run the program's handler: a person clicks the box.
        app.click_control("选择框1")
        self.assertTrue(app.checked("选择框1"))
        app.wait_text("自动保存", lambda text: text.startswith("自动保存倒计时s："))

        wait_until(app.settings_path.exists, max(0, checked_at + 25 - time.monotonic()),
                   "the auto-save to write the file", interval=0.1)
        saved_after = time.monotonic() - checked_at
        self.assertGreater(saved_after, 14, "saved long before the 15 s countdown ran out")
        # Written in one piece: whole as soon as it is there.
        self.assertEqual(app.settings_path.read_bytes(), table_file({"X坐标2": "640"}))


if __name__ == "__main__":
    unittest.main()
