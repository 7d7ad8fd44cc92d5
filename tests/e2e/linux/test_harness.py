"""The harness's own instrument: the native click target sees real clicks, with their button and place,
in the order they were made. It needs no vornick."""

import unittest

from linux_driver import LinuxTestCase, click_at, mouse_click, mouse_move


class ClickTargetTest(LinuxTestCase):
    def test_records_real_clicks_with_button_and_place(self):
        target = self.start_click_target(box=(20, 30, 300, 200))
        clicks = [((50, 60), 1), ((120, 80), 3), ((299, 199), 1), ((0, 0), 3)]
        for point, button in clicks:
            click_at(*target.point(*point), button)
        target.mark()
        events = [e for e in target.events() if e["button"] != 2]
        self.assertEqual([(e["event"], e["button"], e["root_x"], e["root_y"], e["x"], e["y"]) for e in events],
                         [(kind, button, 20 + x, 30 + y, x, y) for (x, y), button in clicks
                          for kind in ("press", "release")])
        for stamp in ("server_ms", "received_ns"):
            times = [e[stamp] for e in events]
            self.assertEqual(times, sorted(times), stamp)

    def test_a_double_click_is_two_presses_and_two_releases(self):
        target = self.start_click_target()
        mouse_move(*target.point(100, 100))
        mouse_click(3, repeat=2)
        target.mark()
        self.assertEqual([(e["event"], e["button"]) for e in target.events() if e["button"] != 2],
                         [("press", 3), ("release", 3)] * 2)

    def test_clicks_beside_the_target_are_not_recorded(self):
        target = self.start_click_target(box=(20, 30, 300, 200))
        for x, y in [(19, 100), (100, 29), (320, 100), (100, 230)]:
            click_at(x, y)
        target.mark()
        self.assertEqual(target.presses(), [])


if __name__ == "__main__":
    unittest.main()
