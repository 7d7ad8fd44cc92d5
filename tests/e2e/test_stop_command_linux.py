"""`vornick --stop`, the emergency stop where the desktop keeps Alt+A to itself: the command stops the
running program's run as Alt+A does, and returns only once no click is to follow; without a running program
(or with only a socket left by a crashed one) it says so and fails, and it never needs a display."""

import socket
import subprocess
import unittest
from pathlib import Path

from harness import VornickTestCase, only_for
from linux_driver import server_time, vornick_path
from driver import ms_between
from test_runs import ENDED, STOPPED, fill_table

load_tests = only_for("linux")

NO_INSTANCE = "vornick: no running instance to stop\n"


def stop_command(env, timeout=10):
    return subprocess.run([str(vornick_path()), "--stop"], env=env, capture_output=True, timeout=timeout)


class StopCommandTest(VornickTestCase):
    def test_stops_the_run_before_its_next_click_and_returns_0(self):
        # Delays of 0 leave the run no wait in which anything else could come in.
        for delay in ("50", "0"):
            with self.subTest(delay=delay):
                target = self.start_click_target()
                app = self.start_vornick()
                fill_table(app, target, {1: ((60, 70), 0, delay), 2: ((220, 90), 0, delay),
                                         3: ((140, 300), 0, delay)}, loop_count="1000", end_delay=delay)
                app.click_control("启动")
                target.wait_presses(20)
                done = stop_command(app.env)
                returned_at = server_time()
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                self.assertEqual(app.wait_text("状态标签", STOPPED), STOPPED)
                self.assertEqual(app.wait_text("状态标签", ENDED), ENDED)
                target.mark()
                # A little leeway for the readings of the clock.
                late = [ms_between(returned_at, p["ms"]) for p in target.presses()]
                late = [ms for ms in late if ms > 20]
                self.assertFalse(late, f"{len(late)} clicks made after `vornick --stop` had returned, the "
                                       f"first {late[:1]} ms after")
                self.assertFalse(app.minimised())
                app.close()
                self.assertEqual(app.wait_exit(), 0)
                target.stop()

    def test_without_a_running_program_it_says_so_and_exits_1(self):
        env = self.fresh_env()
        env.pop("DISPLAY", None)  # it needs none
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
