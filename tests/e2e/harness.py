"""The build under test, from VORNICK_E2E_BUILD (scripts/e2e: windows, scripts/e2e-linux: linux,
scripts/e2e-wayland: wayland, the same with --kwin: kwin, the Wayland build in KWin), and the test case of its
driver. A scenario imports VornickTestCase from here and runs against any real program; a module of some
builds' own checks declares them with only_for(...)."""

import os
import unittest

BUILD = os.environ.get("VORNICK_E2E_BUILD", "windows")
if BUILD == "windows":
    import win32_driver as build_driver
elif BUILD == "linux":
    import linux_driver as build_driver
elif BUILD == "wayland":
    import wayland_driver as build_driver
elif BUILD == "kwin":
    import kwin_driver as build_driver
else:
    raise RuntimeError(f"VORNICK_E2E_BUILD is {BUILD!r}: windows, linux, wayland or kwin")

VornickTestCase = build_driver.TestCase


def only_for(*builds):
    """A module's load_tests for checks of some builds only: the other builds' runs do not list them."""
    def load_tests(loader, tests, pattern):
        return tests if BUILD in builds else unittest.TestSuite()
    return load_tests
