"""The Wine click target's own records: client coordinates inside its one-pixel border, and the second press
of a quick pair as the double-click message a window with CS_DBLCLKS gets."""

import unittest

from desktop import click_at, mouse_click, mouse_move
from harness import VornickTestCase, only_for

load_tests = only_for("windows")


class WineClickTargetTest(VornickTestCase):
    def test_client_coordinates_are_inside_the_border(self):
        target = self.start_click_target(box=(20, 30, 300, 200))
        for x, y in [(50, 60), (120, 80)]:
            click_at(*target.point(x, y))
        target.wait_presses(2)
        self.assertEqual([(e["x"], e["y"]) for e in target.raw_events() if e["event"] == "down"], [(49, 59), (119, 79)])

    def test_second_press_of_a_quick_pair_is_a_double_click_message(self):
        target = self.start_click_target()
        mouse_move(*target.point(100, 100))
        mouse_click(1, repeat=2)
        target.wait_presses(2)
        self.assertEqual([e["event"] for e in target.raw_events() if e["event"] != "up"], ["down", "dblclk"])


if __name__ == "__main__":
    unittest.main()
