"""The native click target's own records: every pixel of its window up to the corners, in window coordinates."""

import unittest

from harness import VornickTestCase, only_for

load_tests = only_for("linux", "wayland", "kwin")


class NativeClickTargetTest(VornickTestCase):
    def test_corners_are_recorded_in_window_coordinates(self):
        target = self.start_click_target(box=(20, 30, 300, 200))
        corners = [(299, 199), (0, 0)]
        for point in corners:
            self.click_at(*target.point(*point), 3)
        target.mark()
        self.assertEqual([(e["x"], e["y"]) for e in target.raw_events() if e["button"] != 2],
                         [point for point in corners for _ in ("press", "release")])


if __name__ == "__main__":
    unittest.main()
