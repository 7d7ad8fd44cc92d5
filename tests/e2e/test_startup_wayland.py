"""The program in a Wayland session is a native client: its window is an xdg-shell toplevel (not an X11 window
on XWayland) that the desktop knows by the app id of its desktop file."""

import unittest

from harness import VornickTestCase, only_for

load_tests = only_for("wayland")


class NativeWindowTest(VornickTestCase):
    def test_window_is_an_xdg_shell_toplevel_with_the_app_id_vornick(self):
        app = self.start_vornick()
        window = app.sway_window()
        self.assertEqual((window["shell"], window["app_id"]), ("xdg_shell", "vornick"))


if __name__ == "__main__":
    unittest.main()
