"""The Linux side of bench/run.py: the environment its measurements share on the virtual display."""

import os
import shutil
import sys
import tempfile
import time
import traceback

import linux_measurements as lm
from common import REPO
from linux_harness import BUILD, Recorder, Vornick, XDisplay, set_click_to_focus, xvfb_pid

# Clear of vornick's window, which opens in the middle of the 1280 x 1024 screen.
RECORDER_BOX = (900, 60, 340, 340)
ARTIFACTS = REPO / "build" / "bench-artifacts-linux"

MEASUREMENTS = {
    "precision": lm.measure_precision,
    "rate": lm.measure_click_rate,
    "capture": lm.measure_capture,
    "startup": lm.measure_startup,
    "endurance": lm.measure_endurance,
}


class LinuxBench:
    def __init__(self):
        if not (BUILD / "vornick").exists():
            raise SystemExit(f"no {BUILD / 'vornick'}: run through scripts/bench linux")
        shutil.rmtree(ARTIFACTS, ignore_errors=True)
        ARTIFACTS.mkdir(parents=True)
        self.repo = REPO
        self.artifacts = ARTIFACTS
        self.work_dir = tempfile.mkdtemp(prefix="bench-linux-", dir=os.environ.get("X11_SESSION_ROOT"))
        self.x = XDisplay()
        self.xserver = xvfb_pid()
        self._click_to_focus = None
        self.click_to_focus(False)
        self.recorder = None
        self._new_recorder()

    def _new_recorder(self):
        if self.recorder is not None:
            self.recorder.close()
        self.recorder = Recorder(os.path.join(self.work_dir, f"recorder-{time.monotonic_ns()}.txt"), RECORDER_BOX,
                                 ARTIFACTS / "click_recorder.log")

    def click_to_focus(self, enabled):
        """openbox's stock client bindings on or off; the recorder's window made anew so its grabs follow."""
        if enabled == self._click_to_focus:
            return
        set_click_to_focus(enabled)
        self._click_to_focus = enabled
        if getattr(self, "recorder", None) is not None:
            self._new_recorder()

    def start_vornick(self, name, points, delays, end_delay="0", accessible=False):
        return Vornick(self.x, self.work_dir, name, points, delays, end_delay, accessible, log_dir=ARTIFACTS)

    @staticmethod
    def log(message):
        print(f"bench: {message}", file=sys.stderr, flush=True)

    @staticmethod
    def settle(seconds=1.0):
        time.sleep(seconds)

    @staticmethod
    def attempt(function):
        try:
            return function()
        except Exception as e:  # noqa: BLE001 - one failed measurement is reported, the rest go on
            traceback.print_exc()
            return {"error": f"{type(e).__name__}: {e}"}

    def close(self):
        if self.recorder is not None:
            self.recorder.close()
        shutil.rmtree(self.work_dir, ignore_errors=True)
