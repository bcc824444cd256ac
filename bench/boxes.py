#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""How long each message box takes to open, program against program, with and without a window
manager, and prints a Markdown table.

Usage: boxes.py FIRSTPAINT RUNS NAME=PROGRAM [NAME=PROGRAM ...]. Starts its own Xvfb, then openbox
on it for the second half (the window manager whose check costs the most requests); runs each
program RUNS times, alternating them, each run clicking Calculate 10 times under FIRSTPAINT.
Compare builds of two commits: scripts/bench.sh builds one into build-bench/bench/firstpaint.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time


def start(command, **options):
    return subprocess.Popen(command, stderr=subprocess.DEVNULL, **options)


def box_times(env, firstpaint, program):
    """The box times of one run, or [] where firstpaint gave up on it."""
    done = subprocess.run([firstpaint, "--boxes", "10", program], env=env, capture_output=True,
                          text=True, timeout=600)
    if done.returncode != 0:
        return []
    line = done.stdout.strip().splitlines()[-1]
    values = dict(pair.split("=", 1) for pair in line.split())
    return [float(v) for v in values["box_ms"].split(",") if v]


def main():
    firstpaint, runs = sys.argv[1], int(sys.argv[2])
    programs = dict(argument.split("=", 1) for argument in sys.argv[3:])
    read_end, write_end = os.pipe()
    server = start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
                    "tcp", "-noreset"], pass_fds=(write_end,))
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        display = ":" + pipe.readline().strip()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", DBUS_SESSION_BUS_ADDRESS="disabled:",
               XDG_RUNTIME_DIR=tempfile.mkdtemp())
    rows = []
    manager = None
    try:
        for desktop in ("no window manager", "openbox"):
            if desktop == "openbox":
                manager = start(["openbox", "--sm-disable"], env=env)
                time.sleep(1)  # a benchmark, not a test: openbox is up long before this
            for program in programs.values():  # the page cache and fontconfig's cache
                box_times(env, firstpaint, program)
            times = {name: {"first": [], "later": [], "failed": 0} for name in programs}
            for _ in range(runs):
                for name, program in programs.items():
                    run = box_times(env, firstpaint, program)
                    if not run:
                        times[name]["failed"] += 1
                        continue
                    times[name]["first"].append(run[0])
                    times[name]["later"].extend(run[1:])
            for name in programs:
                rows.append((desktop, name, statistics.median(times[name]["first"]),
                             statistics.median(times[name]["later"]), times[name]["failed"]))
    finally:
        for process in (manager, server):
            if process:
                process.terminate()
                process.wait()
    print(f"Calculate clicked to its box painted, median of {runs} processes (first box) and of "
          f"{runs * 9} later boxes:\n")
    print("| desktop | program | first box | later boxes | runs given up |\n|---|---|---|---|---|")
    for desktop, name, first, later, failed in rows:
        print(f"| {desktop} | {name} | {first:.2f} ms | {later:.2f} ms | {failed} |")


if __name__ == "__main__":
    main()
