"""What both builds' benchmarks share: the machine, statistics, CPU and memory of Linux processes, the
settings file read back, and writing the results."""

import bisect
import json
import os
import platform
import statistics
import subprocess
import threading
import time
from datetime import datetime, timezone
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
RESULTS = REPO / "bench" / "results"


def now_us():
    """CLOCK_MONOTONIC_RAW, the clock of Wine's performance counter and tick count."""
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC_RAW) // 1000


def monotonic_us():
    """CLOCK_MONOTONIC, the clock of the native program's click trace and of the Linux helpers."""
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1000


# ------------------------------------------------------------------------------------ statistics

def percentile(values, p):
    """Nearest-rank percentile of values (p in 0..100); None for no values."""
    if not values:
        return None
    ordered = sorted(values)
    rank = max(1, -(-len(ordered) * p // 100))  # ceil
    return ordered[int(rank) - 1]


def interval_stats(times_ms, delay_ms, resolution_ms=0):
    """Intervals between consecutive times, judged against the delay: lateness = interval - delay.
    "before_schedule" counts the times earlier than the first one plus the delays so far (by more than
    the clock's resolution): a run that keeps a schedule may shorten one interval after a late click,
    but no click may come before its place in the schedule."""
    intervals = [b - a for a, b in zip(times_ms, times_ms[1:])]
    if not intervals:
        return None
    late = [i - delay_ms for i in intervals]
    before_schedule = sum(1 for n, t in enumerate(times_ms) if t - times_ms[0] < n * delay_ms - resolution_ms)
    return {
        "intervals": len(intervals),
        "mean_interval_ms": sum(intervals) / len(intervals),
        "mean_late_ms": sum(late) / len(late),
        "p50_late_ms": percentile(late, 50),
        "p99_late_ms": percentile(late, 99),
        "max_late_ms": max(late),
        "shorter": sum(1 for i in intervals if i < delay_ms),
        "before_schedule": before_schedule,
        # Where the worst ones fell (interval n is between press n and n + 1): a pattern points at a cause.
        "worst": sorted(((round(x, 2), n) for n, x in enumerate(late)), reverse=True)[:5],
    }


def spread_stats(times_ms, delay_ms):
    """The intervals themselves: p50, p99, min, standard deviation, and the drift of the whole sequence
    (how far the last time lies from where the delays alone would put it)."""
    intervals = [b - a for a, b in zip(times_ms, times_ms[1:])]
    if len(intervals) < 2:
        return None
    return {
        "intervals": len(intervals),
        "p50_ms": percentile(intervals, 50),
        "p99_ms": percentile(intervals, 99),
        "min_ms": min(intervals),
        "max_ms": max(intervals),
        "sd_ms": statistics.stdev(intervals),
        "drift_ms": (times_ms[-1] - times_ms[0]) - len(intervals) * delay_ms,
    }


# ------------------------------------------------------------------------------------ Linux processes

def thread_cpu_ns(pid):
    """{thread id: CPU ns so far} of a Linux process from each thread's schedstat, or None when it is gone.
    Exact to the nanosecond where /proc/<pid>/stat counts in clock ticks (10 ms: half a percent of a
    2-second run); a zombie keeps its figures until it is reaped."""
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return None
    out = {}
    for tid in tids:
        try:
            out[tid] = int(Path(f"/proc/{pid}/task/{tid}/schedstat").read_text().split()[0])
        except (OSError, IndexError, ValueError):
            pass  # a thread that ended meanwhile
    return out


def linux_memory(pid):
    """Private (resident, not shared) bytes and the resident set of a Linux process, from smaps_rollup."""
    try:
        lines = Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines()
    except OSError:
        return {}
    kb = {}
    for line in lines:
        parts = line.split()
        if len(parts) >= 2 and parts[0].endswith(":") and parts[1].isdigit():
            kb[parts[0][:-1]] = int(parts[1])
    return {"linux_private_bytes": (kb.get("Private_Clean", 0) + kb.get("Private_Dirty", 0)) * 1024,
            "linux_rss_bytes": kb.get("Rss", 0) * 1024,
            # Written by the process itself (heap, stacks): unlike Private_Clean, it does not move when other
            # processes that share its libraries come and go.
            "linux_private_dirty_bytes": kb.get("Private_Dirty", 0) * 1024}


class BackgroundThread:
    """A with-block that runs self._run in a thread; _run polls self._stop, which is set when the block ends."""

    def __init__(self):
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop.set()
        self._thread.join()

    def _run(self):
        raise NotImplementedError


class CpuMonitor(BackgroundThread):
    """Samples the CPU time of some Linux processes (per thread, to the nanosecond) every 50 ms in a thread, so that the CPU spent between
    any two moments of a run (on the time line of `clock`, now_us() by default) can be read afterwards."""

    def __init__(self, pids, clock=None):
        super().__init__()
        self.pids = dict(pids)  # name -> pid
        self.clock = clock or now_us  # the time line the moments given to share() are on
        self.samples = []  # (t_us, {name: seconds})
        self._threads = {name: {} for name in self.pids}  # name -> {thread id: latest ns}

    def _seconds(self, name):
        """The process's threads summed, each ended thread with the last figure seen of it."""
        now = thread_cpu_ns(self.pids[name])
        if now is None:
            return None
        self._threads[name].update(now)
        return sum(self._threads[name].values()) / 1e9

    def _take(self):
        self.samples.append((self.clock(), {name: self._seconds(name) for name in self.pids}))

    def _run(self):
        self._take()
        while not self._stop.wait(0.05):
            self._take()
        self._take()

    def _at(self, name, t_us):
        times = [t for t, _ in self.samples]
        i = bisect.bisect_left(times, t_us)
        i = min(max(i, 1), len(times) - 1)
        (t0, a), (t1, b) = self.samples[i - 1], self.samples[i]
        if a[name] is None or b[name] is None:
            return a[name] if b[name] is None else b[name]
        return a[name] + (b[name] - a[name]) * (t_us - t0) / max(1, t1 - t0)

    def share(self, name, start_us, end_us):
        """CPU seconds per wall second of one process between two moments (1.0 = one full core)."""
        if end_us <= start_us or len(self.samples) < 2:
            return None
        return (self._at(name, end_us) - self._at(name, start_us)) / ((end_us - start_us) / 1e6)


# ------------------------------------------------------------------------------------ the settings file

def parse_settings(data):
    """{key: value} of the [配置1] section of a GBK settings file; None when it cannot be read as one."""
    try:
        text = data.decode("gbk")
    except UnicodeDecodeError:
        return None
    section, values = None, {}
    for line in text.split("\r\n"):
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1]
        elif "=" in line and section == "配置1":
            key, value = line.split("=", 1)
            values[key] = value
    return values


class SettingsWatcher(BackgroundThread):
    """Reads the settings file every time it changes (a save replaces it: new inode or mtime) and checks it
    against the table as it was set."""

    def __init__(self, path, expected, clock=None):
        super().__init__()
        self.path, self.expected = Path(path), expected
        self.clock = clock or now_us
        self.saves = []  # (t_us, intact, problem)

    def _check(self, data):
        values = parse_settings(data)
        if values is None:
            return False, "not GBK text"
        if len(values) != len(self.expected):
            return False, f"{len(values)} keys instead of {len(self.expected)}"
        wrong = [k for k, v in self.expected.items() if values.get(k) != v]
        return (not wrong), (f"wrong values: {wrong[:5]}" if wrong else "")

    def _run(self):
        last = None
        while not self._stop.wait(0.02):
            try:
                st = self.path.stat()
                signature = (st.st_ino, st.st_mtime_ns, st.st_size)
                if signature == last:
                    continue
                data = self.path.read_bytes()
            except OSError:
                continue
            last = signature
            intact, problem = self._check(data)
            self.saves.append((self.clock(), intact, problem))


# ------------------------------------------------------------------------------------ machine, results

def run_text(*command):
    try:
        return subprocess.run(command, capture_output=True, timeout=60).stdout.decode(errors="replace").strip()
    except (OSError, subprocess.TimeoutExpired):
        return ""


def machine(wine=True):
    cpu = next((line.split(":", 1)[1].strip() for line in Path("/proc/cpuinfo").read_text().splitlines()
                if line.startswith("model name")), platform.processor())
    mem_kb = next(int(line.split()[1]) for line in Path("/proc/meminfo").read_text().splitlines()
                  if line.startswith("MemTotal:"))
    load = Path("/proc/loadavg").read_text().split()[:3]
    return {
        "cores": os.cpu_count(),
        "cpu": cpu,
        "ram_gib": round(mem_kb / 1024 / 1024, 1),
        "os": run_text("sh", "-c", ". /etc/os-release && echo \"$PRETTY_NAME\"") or platform.platform(),
        "kernel": platform.release(),
        **({"wine": run_text("wine", "--version")} if wine else {}),
        "load_average_at_start": " ".join(load),
        "date": datetime.now(timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
        "commit": run_text("git", "-C", str(REPO), "rev-parse", "--short", "HEAD"),
    }


def write_results(results, markdown, suffix=""):
    """bench/results/<date><suffix>.json and .md; prints the table. Returns the stem written."""
    results["machine"]["load_average_at_end"] = " ".join(Path("/proc/loadavg").read_text().split()[:3])
    RESULTS.mkdir(exist_ok=True)
    stem = datetime.now(timezone.utc).strftime("%Y-%m-%d-%H%M") + suffix
    (RESULTS / f"{stem}.json").write_text(json.dumps(results, indent=2, ensure_ascii=False) + "\n")
    (RESULTS / f"{stem}.md").write_text(markdown(results))
    print(markdown(results))
    print(f"written: bench/results/{stem}.json and bench/results/{stem}.md")
    return stem
