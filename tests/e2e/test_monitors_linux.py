"""The native program on two monitors side by side, and at Qt's device pixel ratios 1.5 (Xft.dpi 144) and 2
(QT_SCALE_FACTOR=2), each class on a display of its own: the capture overlay's lines cross at the pointer,
1 pixel thin, across the monitor the pointer is on, with the read-out beside them and kept inside that monitor;
the capture writes the pointer's place in screen pixels; a run clicks the typed screen pixels wherever they
are; the main window opens inside its monitor's work area with its title bar on the screen.

X11's geometry (xwininfo, xdotool, screenshots, the click target's records) is in screen pixels; AT-SPI gives
Qt's units, which the driver scales (linux_driver.Vornick.box_on_screen)."""

import shutil
import unittest

import screen
from desktop import Display, Monitor, mouse_click, mouse_move, wait_until, work_area
from harness import only_for
from linux_driver import ARTIFACTS_DIR, red_ish
from test_capture import CaptureTestCase
from test_runs import ENDED, KINDS, clicks, fill_table

load_tests = only_for("linux")

KEY_COLOUR = (177, 213, 244)  # the overlay's background, which must never be seen
LEFT_MONITOR = Monitor("LEFT", 0, 0, 1920, 1080)
RIGHT_MONITOR = Monitor("RIGHT", 1920, 0, 1920, 1080)
ONE_MONITOR = Monitor("SCREEN", 0, 0, 1280, 1024)  # the default display's screen
NEAR = 6  # px around the pointer where the lines are looked for


def intersection(a, b):
    """Of two (left, top, right, bottom) boxes."""
    return max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3])


def work_box(monitor):
    """(left, top, right, bottom) of a monitor less the desktop's panels (openbox's margin)."""
    left, top, width, height = work_area()
    return intersection((monitor.left, monitor.top, monitor.right, monitor.bottom),
                        (left, top, left + width, top + height))


def red_lines(shot, x, y, area):
    """The rows near y whose every pixel across area (left, top, right, bottom) is red, and the columns near x
    red from its top to its bottom."""
    left, top, right, bottom = area
    first_row, first_column = max(top, y - NEAR), max(left, x - NEAR)
    rows = screen.rgb(shot, (left, first_row, right, min(bottom, y + NEAR + 1)))
    columns = screen.rgb(shot, (first_column, top, min(right, x + NEAR + 1), bottom))
    return ([first_row + i for i, row in enumerate(rows) if all(map(red_ish, row))],
            [first_column + i for i in range(len(columns[0])) if all(red_ish(row[i]) for row in columns)])


def red_count(shot, box):
    return sum(red_ish(p) for row in screen.rgb(shot, box) for p in row)


class CrosshairChecks:
    """What a test class of this module checks of the overlay, on its own display."""

    def check_crosshair(self, pointer, area, read_out, shot):
        """Moves the pointer and waits until a screenshot (saved to shot) shows red lines within a pixel of it
        each way, from side to side and from top to bottom of area (a box), and red text in read_out (a box);
        then checks that each line is one pixel thin and that no key colour shows. Returns the lines' row and
        column."""
        x, y = pointer
        mouse_move(x, y)
        seen = {}

        def drawn():
            screen.capture(shot)
            seen["rows"], seen["columns"] = red_lines(shot, x, y, area)
            seen["read-out"] = red_count(shot, read_out)
            return (any(abs(r - y) <= 1 for r in seen["rows"]) and any(abs(c - x) <= 1 for c in seen["columns"])
                    and seen["read-out"] > 0)
        try:
            wait_until(drawn, 30, f"red lines crossing at {pointer} and the read-out in {read_out}", interval=0.3)
        except AssertionError as e:
            self.fail(f"{e}: red rows across {area} near the pointer {seen.get('rows')}, red columns "
                      f"{seen.get('columns')}, {seen.get('read-out')} red pixels in the read-out's box (see {shot})")
        self.assertEqual(len(seen["rows"]), 1, f"the horizontal line is not 1 pixel thin: rows {seen['rows']}")
        self.assertEqual(len(seen["columns"]), 1, f"the vertical line is not 1 pixel thin: columns {seen['columns']}")
        self.assertEqual(screen.colour_count(shot, KEY_COLOUR), 0, f"key-colour pixels in {shot}")
        return seen["rows"][0], seen["columns"][0]

    def check_placed(self, app, monitor, several_monitors=False):
        """The main window (its frame) is where it opens on its monitor: along each axis centred on the work
        area, or at its start where it does not fit, so that the title bar is on the screen. With several
        monitors Qt knows no work area of each: there the monitor itself will do too."""
        areas = [work_box(monitor)] + ([(monitor.left, monitor.top, monitor.right, monitor.bottom)]
                                       if several_monitors else [])
        boxes = []

        def expected(area, box):
            def start(first, end, size):
                return first if size > end - first else first + (end - first - size) // 2
            width, height = box[2] - box[0], box[3] - box[1]
            return start(area[0], area[2], width), start(area[1], area[3], height)

        def placed():
            # The window may move a little after it shows, once its frame is known.
            boxes.append(app.frame_box())
            return any(abs(boxes[-1][0] - left) <= 2 and abs(boxes[-1][1] - top) <= 2
                       for left, top in (expected(area, boxes[-1]) for area in areas))
        try:
            wait_until(placed, 10, "the main window to open in its place")
        except AssertionError as e:
            self.fail(f"{e}: its frame is at {boxes[-1]} (first {boxes[0]}); expected its top-left at one of "
                      f"{[expected(area, boxes[-1]) for area in areas]} in the work areas {areas}")

    def check_capture_click(self, app, target, main_box, point):
        """A left click writes the pointer's screen pixels into row 1 and closes the overlay; click-through
        being on at start, it reaches the window there too."""
        mouse_click(1)
        app.wait_text("状态标签", "坐标1写入成功！")
        self.assertEqual(app.texts("X坐标1", "Y坐标1"), {"X坐标1": str(point[0]), "Y坐标1": str(point[1])})
        self.wait_closed(app, main_box)
        target.mark()
        self.assertEqual([(p["root_x"], p["root_y"]) for p in target.presses()], [point])

    def check_run(self, points):
        """A run clicks a target laid around the points (screen pixels), each point with another kind, exactly
        there."""
        left = min(x for x, _ in points) - 10
        top = min(y for _, y in points) - 10
        target = self.start_click_target(box=(left, top, max(x for x, _ in points) - left + 11,
                                              max(y for _, y in points) - top + 11))
        app = self.start_vornick()
        rows = {n: ((x - left, y - top), n - 1, "50") for n, (x, y) in enumerate(points, 1)}
        fill_table(app, target, rows, loop_count="1", end_delay="0")
        app.click_control("启动")
        app.wait_text("状态标签", ENDED, timeout=60)
        target.mark()
        self.assertEqual([(c["button"], c["at"], c["presses"]) for c in clicks(target, same_click_ms=30)],
                         [(KINDS[kind][0], target.point(*point), KINDS[kind][1]) for point, kind, _ in rows.values()])


class TwoMonitorsTest(CrosshairChecks, CaptureTestCase):
    display = Display(screen="3840x1080x24", monitors=(LEFT_MONITOR, RIGHT_MONITOR))

    def test_the_crosshair_crosses_the_second_monitor_at_the_pointer_and_the_capture_writes_its_place(self):
        target = self.start_click_target(box=(2300, 300, 700, 450))
        app = self.start_vornick()
        main_box = self.open_overlay(app)
        x, y = 2600, 500
        shot = self.artifacts / "overlay.png"
        row, _ = self.check_crosshair((x, y), work_box(RIGHT_MONITOR), (x + 2, y + 2, x + 300, y + 150), shot)
        shutil.copy(shot, ARTIFACTS_DIR / "overlay-second-monitor.png")
        # The horizontal line runs across this monitor only.
        self.assertEqual(red_count(shot, (0, row, RIGHT_MONITOR.left, row + 1)), 0,
                         f"red on the left monitor's row {row} (see {shot})")

        self.check_capture_click(app, target, main_box, (x, y))

    def test_the_read_out_keeps_to_the_monitor_of_the_pointer(self):
        app = self.start_vornick()
        self.open_overlay(app)
        # Near the first monitor's right edge: the read-out moves back inside it, left of the pointer, where
        # the desktop would still have room for it to the right. It then lies over the vertical line below the
        # pointer, which shows through it whole.
        x, y = LEFT_MONITOR.right - 10, 300
        shot = self.artifacts / "overlay-at-the-edge.png"
        self.check_crosshair((x, y), work_box(LEFT_MONITOR), (x - 400, y + 2, x - 2, y + 150), shot)
        beyond = (RIGHT_MONITOR.left, RIGHT_MONITOR.top, RIGHT_MONITOR.right, RIGHT_MONITOR.bottom)
        self.assertEqual(red_count(shot, beyond), 0, f"red on the other monitor (see {shot})")

    def test_a_run_clicks_the_typed_points_on_the_second_monitor(self):
        self.check_run([(2100, 150), (3500, 900), (2600, 500)])

    def test_the_main_window_opens_centred_on_its_monitor(self):
        app = self.start_vornick()
        left, _, right, _ = app.frame_box()
        monitor = LEFT_MONITOR if (left + right) // 2 < RIGHT_MONITOR.left else RIGHT_MONITOR
        self.check_placed(app, monitor, several_monitors=True)


class ScaledChecks(CrosshairChecks):
    """At a device pixel ratio other than 1, on one 1280x1024 monitor."""

    scale_name = None  # what the screenshot of the overlay is called among the artifacts

    def test_the_crosshair_crosses_at_the_pointer_and_the_capture_writes_its_screen_pixels(self):
        # Odd screen pixels: places that fall between two of Qt's units.
        x, y = 601, 433
        target = self.start_click_target(box=(x - 300, y - 200, 700, 500))
        app = self.start_vornick()
        main_box = self.open_overlay(app)
        shot = self.artifacts / "overlay.png"
        self.check_crosshair((x, y), work_box(ONE_MONITOR), (x + 2, y + 2, x + 400, y + 250), shot)
        shutil.copy(shot, ARTIFACTS_DIR / f"overlay-{self.scale_name}.png")

        self.check_capture_click(app, target, main_box, (x, y))

    def test_a_run_clicks_the_typed_screen_pixels(self):
        # Right of the main window, which at a ratio of 2 spans nearly the whole screen.
        self.check_run([(1141, 77), (1269, 1001), (1201, 433)])

    def test_the_main_window_opens_inside_the_work_area_with_its_title_bar_on_the_screen(self):
        self.check_placed(self.start_vornick(), ONE_MONITOR)


class XftDpi144Test(ScaledChecks, CaptureTestCase):
    display = Display(xft_dpi=144)
    scale_name = "scale-1.5"


class ScaleFactor2Test(ScaledChecks, CaptureTestCase):
    program_env = {"QT_SCALE_FACTOR": "2"}
    scale_name = "scale-2"


if __name__ == "__main__":
    unittest.main()
