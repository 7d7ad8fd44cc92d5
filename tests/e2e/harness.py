"""The build under test, from VORNICK_E2E_BUILD (scripts/e2e: windows, scripts/e2e-linux: linux), and the test
case of its driver. A scenario imports VornickTestCase from here and runs against either real program; a
module of one build's own checks declares it with only_for(...)."""

import os
import unittest

BUILD = os.environ.get("VORNICK_E2E_BUILD", "windows")
if BUILD == "windows":
    import win32_driver as build_driver
elif BUILD == "linux":
    import linux_driver as build_driver
else:
    raise RuntimeError(f"VORNICK_E2E_BUILD is {BUILD!r}: windows or linux")

VornickTestCase = build_driver.TestCase


def only_for(build):
    """A module's load_tests for checks of one build only: the other build's run does not list them."""
    def load_tests(loader, tests, pattern):
        return tests if BUILD == build else unittest.TestSuite()
    return load_tests
