"""The harness's own instruments: the click target sees real clicks where they land, in the order they were
made, and the glyph check tells drawn Chinese text from boxes. Neither needs the program."""

import unittest

import screen
from harness import VornickTestCase


class ClickTargetTest(VornickTestCase):
    def test_records_real_clicks_with_button_and_place_in_order(self):
        target = self.start_click_target(box=(20, 30, 300, 200))
        clicks = [((50, 60), 1), ((120, 80), 3), ((200, 150), 1), ((298, 198), 3)]
        for point, button in clicks:
            self.click_at(*target.point(*point), button)
        target.mark()
        events = [e for e in target.events() if e["button"] != 2]
        self.assertEqual([(e["event"], e["button"], e["root_x"], e["root_y"]) for e in events],
                         [(kind, button, *target.point(x, y)) for (x, y), button in clicks
                          for kind in ("press", "release")])
        for stamp in ("ms", "received_ms"):
            times = [e[stamp] for e in events]
            self.assertEqual(times, sorted(times), stamp)

    def test_a_double_click_is_two_presses_and_two_releases(self):
        target = self.start_click_target()
        for button in (1, 3):
            self.click_at(*target.point(100, 100), button, count=2)
        target.mark()
        self.assertEqual([(e["event"], e["button"]) for e in target.events() if e["button"] != 2],
                         [("press", 1), ("release", 1)] * 2 + [("press", 3), ("release", 3)] * 2)

    def test_clicks_beside_the_target_are_not_recorded(self):
        target = self.start_click_target(box=(20, 30, 300, 200))
        for x, y in [(19, 100), (100, 29), (320, 100), (100, 230)]:
            self.click_at(x, y)
        target.mark()
        self.assertEqual(target.presses(), [])


class GlyphCheckTest(unittest.TestCase):
    @staticmethod
    def line(glyphs, gap=2, height=12):
        """A text line of 0/255 rows, the given glyph bitmaps side by side on a white background."""
        rows = [[255] * gap for _ in range(height)]
        for glyph in glyphs:
            for y in range(height):
                rows[y] += [0 if y < len(glyph) and glyph[y][x] else 255 for x in range(len(glyph[0]))] + [255] * gap
        return rows

    def test_boxes_are_not_text_and_distinct_glyphs_are(self):
        box = [[1] * 6] + [[1, 0, 0, 0, 0, 1]] * 8 + [[1] * 6]
        boxes = self.line([box] * 10)
        self.assertEqual(len(screen.glyph_shapes(boxes)), 10)
        self.assertFalse(screen.looks_like_rendered_text(screen.glyph_shapes(boxes)))

        # Ten different glyphs: a bar at a different height in each.
        glyphs = [[[1] * 6 if y == i else [1, 0, 0, 0, 0, 0] for y in range(10)] for i in range(10)]
        self.assertTrue(screen.looks_like_rendered_text(screen.glyph_shapes(self.line(glyphs))))

    def test_blank_label_is_not_text(self):
        self.assertFalse(screen.looks_like_rendered_text(screen.glyph_shapes([[200] * 50] * 12)))


if __name__ == "__main__":
    unittest.main()
