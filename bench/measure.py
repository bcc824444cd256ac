#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Measures the calculator against a bare Qt window, side by side, and prints Markdown tables.

Usage: measure.py BUILD_FOLDER [RUNS]. Starts its own Xvfb, with no window manager, and runs
each program RUNS times, alternating them; bench/firstpaint watches every run from outside.
Then the same by the number of installed fonts (FONT_COUNTS): fontconfig set-ups of its own
(tests/ui/font-setup.py, in BUILD_FOLDER/fonts), RUNS / 4 runs each and one count of instructions.
"""

import os
import statistics
import subprocess
import subprocess
import sys
import tempfile


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        return server, ":" + pipe.readline().strip()


def watch(env, firstpaint, *command):
    """One run under firstpaint: {'startup_ms': float, 'vmhwm_kb': float, 'box_ms': [float]}."""
    line = subprocess.run([firstpaint, *command], env=env, check=True, capture_output=True,
                          text=True, timeout=600).stdout.strip().splitlines()[-1]
    values = dict(pair.split("=", 1) for pair in line.split())
    return {"startup_ms": float(values["startup_ms"]), "vmhwm_kb": float(values["vmhwm_kb"]),
            "box_ms": [float(v) for v in values["box_ms"].split(",") if v]}


def instructions(env, firstpaint, command):
    with tempfile.NamedTemporaryFile() as out:
        watch(env, firstpaint, "valgrind", "--tool=callgrind", f"--callgrind-out-file={out.name}",
              *command)
        for line in open(out.name):
            if line.startswith("summary:"):
                return int(line.split()[1])
    raise RuntimeError("callgrind wrote no summary")


FONT_COUNTS = (130, 500, 2000)


def font_setups(build):
    """{count: FONTCONFIG_FILE} for each of FONT_COUNTS, and {count: fonts listed there}."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "ui", "font-setup.py")
    lines = subprocess.run([sys.executable, script, os.path.join(build, "fonts"),
                            *map(str, FONT_COUNTS)], check=True, capture_output=True,
                           text=True).stdout.splitlines()
    setups, listed = {}, {}
    for line in lines:
        count, fonts, conf = line.split(" ", 2)
        setups[int(count)], listed[int(count)] = conf, int(fonts)
    return setups, listed


def spread(values):
    """Median and the range between the 10th and 90th percentiles."""
    deciles = statistics.quantiles(values, n=10)
    return statistics.median(values), deciles[0], deciles[-1]


def main():
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    firstpaint = os.path.join(build, "bench", "firstpaint")
    baseline = os.path.join(build, "bench", "velmora_baseline")
    programs = {"Velmora": [os.path.join(build, "velmora")],
                "bare Qt window": [baseline],
                "bare window with a label": [baseline, "--label"]}

    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
               DBUS_SESSION_BUS_ADDRESS="disabled:", XDG_RUNTIME_DIR=tempfile.mkdtemp())
    try:
        for command in programs.values():  # warm the page cache and fontconfig's cache
            watch(env, firstpaint, *command)
        results = {name: [] for name in programs}
        for _ in range(runs):
            for name, command in programs.items():
                results[name].append(watch(env, firstpaint, *command))
        boxes = [watch(env, firstpaint, "--boxes", "10", *programs["Velmora"])["box_ms"]
                 for _ in range(max(3, runs // 4))]
        counts = {name: instructions(env, firstpaint, command)
                  for name, command in programs.items()}
        setups, listed = font_setups(build)
        by_fonts = {}
        for fonts, conf in setups.items():
            font_env = dict(env, FONTCONFIG_FILE=conf)
            for command in programs.values():  # fontconfig's cache of the set-up
                watch(font_env, firstpaint, *command)
            runs_here = {name: [] for name in programs}
            for _ in range(max(5, runs // 4)):
                for name, command in programs.items():
                    runs_here[name].append(watch(font_env, firstpaint, *command))
            by_fonts[fonts] = (runs_here, {name: instructions(font_env, firstpaint, command)
                                           for name, command in programs.items()})
    finally:
        server.terminate()
        server.wait()

    names = list(programs)

    def cells(values, unit, scale=1.0):
        middle, low, high = spread(values)
        return f"{middle * scale:.1f} {unit} ({low * scale:.1f}–{high * scale:.1f})"

    def row(what, key, unit, scale=1.0):
        values = {name: [run[key] for run in results[name]] for name in names}
        medians = {name: statistics.median(values[name]) for name in names}
        return (f"| {what} | " + " | ".join(cells(values[n], unit, scale) for n in names)
                + f" | {medians[names[0]] / medians[names[1]]:.2f}× "
                + f"| {medians[names[0]] / medians[names[2]]:.2f}× |")

    first = [run[0] for run in boxes]
    later = [ms for run in boxes for ms in run[1:]]
    print(f"{runs} runs of each program, alternating; median (10th–90th percentile).\n")
    print("| measure | " + " | ".join(names) + f" | ratio to the {names[1]} "
          f"| ratio to the {names[2]} |")
    print("|---|---|---|---|---|---|")
    print(row("start to first paint", "startup_ms", "ms"))
    print(row("peak resident memory (VmHWM)", "vmhwm_kb", "MB", 1 / 1024))
    print("| instructions to first paint (callgrind) | "
          + " | ".join(f"{counts[n] / 1e6:.1f} M" for n in names)
          + f" | {counts[names[0]] / counts[names[1]]:.2f}× "
          + f"| {counts[names[0]] / counts[names[2]]:.2f}× |")
    (f1, flo, fhi), (l1, llo, lhi) = spread(first), spread(later)
    print(f"\n| Calculate click to its message box painted | median (10th–90th) |\n|---|---|")
    print(f"| first click of a process ({len(first)} processes) | {f1:.1f} ms ({flo:.1f}–{fhi:.1f}) |")
    print(f"| later clicks ({len(later)}) | {l1:.1f} ms ({llo:.1f}–{lhi:.1f}) |")
    print(f"| first / later | {f1 / l1:.2f}× |")

    print(f"\nBy the number of installed fonts ({max(5, runs // 4)} runs of each program at each):\n")
    print("| fonts | measure | " + " | ".join(names) + f" | ratio to the {names[1]} "
          f"| ratio to the {names[2]} |")
    print("|---|---|---|---|---|---|---|")
    for fonts, (runs_here, counts_here) in by_fonts.items():
        medians = {n: {key: statistics.median(run[key] for run in runs_here[n])
                       for key in ("startup_ms", "vmhwm_kb")} for n in names}
        for what, key, unit, scale in (("start to first paint", "startup_ms", "ms", 1.0),
                                       ("peak memory", "vmhwm_kb", "MB", 1 / 1024)):
            print(f"| {listed[fonts]} | {what} | "
                  + " | ".join(f"{medians[n][key] * scale:.1f} {unit}" for n in names)
                  + f" | {medians[names[0]][key] / medians[names[1]][key]:.2f}× "
                  + f"| {medians[names[0]][key] / medians[names[2]][key]:.2f}× |")
        print(f"| {listed[fonts]} | instructions | "
              + " | ".join(f"{counts_here[n] / 1e6:.1f} M" for n in names)
              + f" | {counts_here[names[0]] / counts_here[names[1]]:.2f}× "
              + f"| {counts_here[names[0]] / counts_here[names[2]]:.2f}× |")
    first, last = min(by_fonts), max(by_fonts)
    print(f"\n{listed[last]} fonts against {listed[first]}, instructions: "
          + ", ".join(f"{n} {by_fonts[last][1][n] / by_fonts[first][1][n]:.2f}×" for n in names))


if __name__ == "__main__":
    main()
