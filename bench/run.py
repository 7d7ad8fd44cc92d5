"""Vornick's benchmarks, one build at a time: the real vornick.exe under Wine, against the original design's
busy wait and xdotool (windows), the native vornick on X11 against xdotool (linux), or the native vornick as a
Wayland client of a headless sway against its click path alone (wayland).

Run through scripts/bench (which makes the environment and builds first):
    scripts/bench                          both builds, all measurements, results in bench/results/
    scripts/bench windows precision size   one build, some measurements (precision rate capture startup size
                                           endurance; the Linux side has no size)
Results: the table on stdout, and bench/results/<date>.json and .md (<date>-linux.* and <date>-wayland.* for
the native build).
These are measurements, not tests: nothing fails on a figure.
"""

import os
import shutil
import sys
import tempfile
import time
import traceback
from pathlib import Path

BENCH_DIR = Path(__file__).resolve().parent
REPO = BENCH_DIR.parent
# After bench/ itself: the end-to-end suite has a harness.py of its own.
sys.path.append(str(REPO / "tests" / "e2e"))

import measurements  # noqa: E402
import report  # noqa: E402
from common import machine, write_results  # noqa: E402
from harness import BenchTarget, wineserver_pid  # noqa: E402
from win32_driver import Vornick, point_documents_at, windows_path  # noqa: E402

# Clear of Vornick's window, which opens in the middle of the 1280 x 1024 screen.
TARGET_BOX = (900, 60, 340, 340)
ARTIFACTS = REPO / "build" / "bench-artifacts"


class Bench:
    """The environment the measurements share: the target window, scratch and artifact folders, logging."""

    def __init__(self):
        shutil.rmtree(ARTIFACTS, ignore_errors=True)
        ARTIFACTS.mkdir(parents=True)
        self.artifacts = ARTIFACTS
        self.work_dir = Path(tempfile.mkdtemp(prefix="bench-", dir=os.environ.get("X11_SESSION_ROOT")))
        self.wineserver = wineserver_pid()
        if self.wineserver is None:
            raise SystemExit("no wineserver for this WINEPREFIX: run through scripts/bench")
        self.target = BenchTarget(self.work_dir / "target-events.txt", TARGET_BOX, ARTIFACTS / "bench_target.log")
        self.target_window = self.target.wait_window()
        self.vornick = None

    windows_path = staticmethod(windows_path)
    point_documents_at = staticmethod(point_documents_at)

    @staticmethod
    def log(message):
        print(f"bench: {message}", file=sys.stderr, flush=True)

    def settle(self, seconds=1.0):
        """Lets what the previous step started die down before a timed stretch."""
        time.sleep(seconds)

    def attempt(self, function):
        """Runs one measurement; a failure is recorded in the results instead of ending the benchmark."""
        try:
            return function()
        except Exception as e:  # noqa: BLE001 - any failure of one measurement is reported, the rest go on
            traceback.print_exc()
            return {"error": f"{type(e).__name__}: {e}"}

    def start_vornick(self, name):
        documents = self.work_dir / f"documents-{name}"
        app = Vornick(documents, log_path=ARTIFACTS / f"vornick-{name}.log")
        app.wait_window()
        return app

    @staticmethod
    def stop_vornick(app):
        if app.running():
            try:
                app.close()
                app.wait_exit(30)
            except Exception:  # noqa: BLE001 - a program that will not close is killed below
                pass
        app.stop()

    def close(self):
        self.target.stop()
        shutil.rmtree(self.work_dir, ignore_errors=True)


MEASUREMENTS = {
    "size": measurements.measure_size,
    "startup": measurements.measure_startup,
    "precision": measurements.measure_precision,
    "rate": measurements.measure_click_rate,
    "capture": measurements.measure_capture,
    "endurance": measurements.measure_endurance,
}


def run(names, measurements_by_name, make_bench, verdicts, markdown, machine_facts, suffix):
    unknown = [n for n in names if n not in measurements_by_name]
    if unknown:
        raise SystemExit(f"unknown measurement(s) {unknown}; choose from {list(measurements_by_name)}")
    results = {"machine": machine_facts, "measurements": {}}
    started = time.monotonic()
    bench = make_bench()
    try:
        for name in names or measurements_by_name:
            bench.log(f"{name} ...")
            t0 = time.monotonic()
            results["measurements"][name] = bench.attempt(lambda: measurements_by_name[name](bench))
            bench.log(f"{name} done in {time.monotonic() - t0:.0f} s")
    finally:
        bench.close()
    results["seconds"] = round(time.monotonic() - started)
    results["verdicts"] = verdicts(results["measurements"])
    write_results(results, markdown, suffix)


def main(argv):
    side = argv[0] if argv and argv[0] in ("windows", "linux", "wayland") else "windows"
    names = argv[1:] if argv and argv[0] == side else argv
    if side == "wayland":
        import wayland_bench
        names = [n for n in names if n in wayland_bench.MEASUREMENTS]
        if argv[1:] and not names:
            print("bench: nothing to measure on Wayland for " + " ".join(argv[1:]), file=sys.stderr)
            return
        run(names, wayland_bench.MEASUREMENTS, wayland_bench.WaylandBench, wayland_bench.verdicts,
            wayland_bench.markdown, machine(wine=False), "-wayland")
    elif side == "linux":
        import linux_bench
        import linux_report
        # The selectors of both builds are accepted; those the native build has no counterpart of are skipped.
        names = [n for n in names if n in linux_bench.MEASUREMENTS or n not in MEASUREMENTS]
        if argv[1:] and not names:
            print("bench: nothing to measure on the native build for " + " ".join(argv[1:]), file=sys.stderr)
            return
        run(names, linux_bench.MEASUREMENTS, linux_bench.LinuxBench, linux_report.verdicts, linux_report.markdown,
            machine(wine=False), "-linux")
    else:
        run(names, MEASUREMENTS, Bench, report.verdicts, report.markdown, machine(), "")


if __name__ == "__main__":
    main(sys.argv[1:])
