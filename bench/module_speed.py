"""The Python module's speed and memory on a log, against the program's own kinds:
observations (a DataFrame) within 3x the rinex kind's time, messages (iterated to
the end) within 10x the dump kind's, and the memory flat while messages iterates.

    /usr/bin/python3 bench/module_speed.py MODULE_DIR PROGRAM LOG [RUNS]

Prints the medians and exits 1 when a target is missed."""

import os
import resource
import statistics
import subprocess
import sys
import time

module_dir, program, log = sys.argv[1:4]
runs = int(sys.argv[4]) if len(sys.argv) > 4 else 3
sys.path.insert(0, module_dir)
import skytrawl  # noqa: E402

try:
    import pandas  # noqa: F401,E402  imported once, before the clock runs
    have_pandas = True
except ImportError:
    have_pandas = False


def median_time(work):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def program_kind(kind):
    def run():
        with open(log, "rb") as source, open(os.devnull, "wb") as sink:
            subprocess.run([program, "-o", kind], stdin=source, stdout=sink, stderr=subprocess.DEVNULL)
    return run


def resident_kb():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") // 1024


def iterate_messages():
    for _ in skytrawl.messages(log):
        pass


status = 0
size = os.path.getsize(log)
rinex = median_time(program_kind("rinex"))
dump = median_time(program_kind("dump"))
table = median_time(lambda: skytrawl.observations(log, as_numpy=not have_pandas))
numpy_table = median_time(lambda: skytrawl.observations(log, as_numpy=True))
messages = median_time(iterate_messages)
print(f"{'work':34} {'seconds':>9} {'MB/s':>8} {'x kind':>7}")
for name, seconds, kind, limit in [
        ("-o rinex (program)", rinex, None, None),
        ("observations() " + ("DataFrame" if have_pandas else "numpy"), table, rinex, 3),
        ("observations(as_numpy=True)", numpy_table, rinex, 3),
        ("-o dump (program)", dump, None, None),
        ("messages() iterated", messages, dump, 10)]:
    ratio = f"{seconds / kind:7.2f}" if kind else ""
    print(f"{name:34} {seconds:9.4f} {size / seconds / 1e6:8.1f} {ratio:>7}")
    if kind and seconds / kind >= limit:
        print(f"           target missed: {limit}x the kind's time or more")
        status = 1

# Memory while iterating: the resident size after each tenth of the messages.
count = sum(skytrawl.census(log)["messages"][key]["frames"] for key in skytrawl.census(log)["messages"])
marks, seen = [], 0
for _ in skytrawl.messages(log):
    seen += 1
    if seen % max(count // 10, 1) == 0:
        marks.append(resident_kb())
growth = max(marks[1:]) - marks[1] if len(marks) > 1 else 0
print(f"resident KB while messages() iterates: {marks[1] if len(marks) > 1 else 0} at 20 %, "
      f"peak growth after it {growth} KB (peak of the process {resource.getrusage(resource.RUSAGE_SELF).ru_maxrss} KB)")
if growth > 4096:
    print("           target missed: memory grows while iterating")
    status = 1
sys.exit(status)
