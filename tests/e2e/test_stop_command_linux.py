"""`vornick --stop`, the emergency stop where the desktop keeps Alt+A to itself: the command stops the
running program's run as Alt+A does, and returns only once no click is to follow; without a running program
(or with only a socket left by a crashed one) it says so and fails, and it never needs a display."""

import socket
import subprocess
import unittest
from pathlib import Path

from harness import VornickTestCase, only_for
from linux_driver import vornick_path
from test_runs import STOPPED, check_stops_before_the_next_click

load_tests = only_for("linux", "wayland", "kwin")

NO_INSTANCE = "vornick: no running instance to stop\n"


def stop_command(env, timeout=10):
    return subprocess.run([str(vornick_path()), "--stop"], env=env, capture_output=True, timeout=timeout)


class StopCommandTest(VornickTestCase):
    def test_stops_the_run_before_its_next_click_and_returns_0(self):
        def command(app, target):
            done = stop_command(app.env)
            returned_at = self.clock_ms()
            self.assertEqual((done.returncode, done.stderr), (0, b""))
            self.assertEqual(app.wait_text("状态标签", STOPPED), STOPPED)
            return returned_at

        check_stops_before_the_next_click(self, command, "`vornick --stop` had returned")

    def test_without_a_running_program_it_says_so_and_exits_1(self):
        env = self.fresh_env()
        for display in ("DISPLAY", "WAYLAND_DISPLAY"):
            env.pop(display, None)  # it needs none
        leftover = Path(env["XDG_RUNTIME_DIR"]) / "vornick"
        for case in ("nothing ever ran", "a socket left by a crashed program"):
            with self.subTest(case=case):
                if case != "nothing ever ran":
                    leftover.mkdir(mode=0o700)
                    crashed = socket.socket(socket.AF_UNIX)
                    crashed.bind(str(leftover / "stop-4242-1"))
                    crashed.close()  # bound, never listening: what a crash leaves
                done = stop_command(env)  # its timeout is the guard against a hang
                self.assertEqual((done.returncode, done.stderr.decode()), (1, NO_INSTANCE))
                self.assertEqual(done.stdout, b"")


if __name__ == "__main__":
    unittest.main()
