"""What a screen reader reads of the native program: every edit box has a name of its own."""

import unittest

from harness import VornickTestCase, only_for

load_tests = only_for("linux", "wayland", "kwin")

EDIT_BOXES = ["X坐标总延时", "循环次数编辑框", "编辑框1"] + [
    f"{box}{n}" for n in range(1, 11) for box in ("X坐标", "Y坐标", "X坐标延时")]


class AccessibleNamesTest(VornickTestCase):
    def test_edit_boxes_have_distinct_accessible_names(self):
        app = self.start_vornick()
        names = [app.accessible_name(box) for box in EDIT_BOXES]
        self.assertNotIn("", names)
        self.assertEqual(len(set(names)), len(names), names)


if __name__ == "__main__":
    unittest.main()
