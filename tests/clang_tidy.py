#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""clang-tidy with the project's .clang-tidy over the files of a build's compile_commands.json whose paths match a
pattern, as many at once as this process may use processors; any finding fails.

A file that passed is not checked again until something its check reads changes: clang-tidy (its version and the
Debian package that ships it), the .clang-tidy files, the file's compile command, or any file that its compilation
read, system headers included (Ninja's record of its dependencies). A file without such a record is always checked.
The files that passed are kept in BUILD/clang-tidy-passed/, one empty file per check, named by its key.

Usage: clang_tidy.py BUILD SOURCE PATTERN
"""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys


def tool_identity(source):
    """What names this clang-tidy and its configuration."""
    binary = os.path.realpath(shutil.which("clang-tidy"))
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, text=True, check=True).stdout
    package = subprocess.run(["dpkg-query", "-S", binary], capture_output=True, text=True).stdout.split(":")[0]
    if package:
        package += " " + subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                                        capture_output=True, text=True).stdout
    configurations = subprocess.run(["git", "ls-files", "-z", "--", "*.clang-tidy", ".clang-tidy"], cwd=source,
                                    capture_output=True, check=True).stdout.split(b"\0")
    identity = hashlib.sha256(f"{binary}\n{version}\n{package}\n".encode())
    for name in sorted(filter(None, configurations)):
        with open(os.path.join(source, os.fsdecode(name)), "rb") as configuration:
            identity.update(name + b"\0" + configuration.read())
    return identity.hexdigest()


class Dependencies:
    """The files that Ninja recorded each object's compilation reading, with their contents' hashes."""

    def __init__(self, build):
        self.build = build
        self.hashes = {}

    def of(self, output):
        done = subprocess.run(["ninja", "-C", self.build, "-t", "deps", output], capture_output=True, text=True)
        lines = done.stdout.splitlines()
        if done.returncode != 0 or not lines or not lines[0].endswith("(VALID)"):
            return None
        return [line.strip() for line in lines[1:] if line.strip()]

    def digest(self, path):
        if path not in self.hashes:
            try:
                with open(os.path.join(self.build, path), "rb") as read:
                    self.hashes[path] = hashlib.sha256(read.read()).hexdigest()
            except OSError:
                self.hashes[path] = "missing"
        return self.hashes[path]


def check_key(entry, identity, dependencies):
    """The key of one file's check, or None when what its compilation read is not known."""
    arguments = shlex.split(entry["command"])
    output = entry.get("output") or arguments[arguments.index("-o") + 1]
    read = dependencies.of(output)
    if read is None:
        return None
    key = hashlib.sha256(f"{identity}\n{entry['directory']}\n{entry['command']}\n{entry['file']}\n".encode())
    for path in sorted(set(read)):
        key.update(f"{path} {dependencies.digest(path)}\n".encode())
    return key.hexdigest()


def main(build, source, pattern):
    with open(os.path.join(build, "compile_commands.json")) as commands:
        entries = [entry for entry in json.load(commands) if re.search(pattern, entry["file"])]
    if not entries:
        print(f"no file of {build}/compile_commands.json matches {pattern}", file=sys.stderr)
        return 1
    identity = tool_identity(source)
    dependencies = Dependencies(build)
    passed = os.path.join(build, "clang-tidy-passed")
    os.makedirs(passed, exist_ok=True)
    keys = {entry["file"]: check_key(entry, identity, dependencies) for entry in entries}
    unchecked = sorted(name for name, key in keys.items()
                       if key is None or not os.path.exists(os.path.join(passed, key)))

    def check(name):
        return name, subprocess.run(["clang-tidy", "-p", build, "--quiet", name], capture_output=True, text=True)

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
        for name, done in pool.map(check, unchecked):
            if done.returncode == 0:
                if keys[name]:
                    open(os.path.join(passed, keys[name]), "w").close()
            else:
                failed += 1
                print(done.stdout + done.stderr, end="")
    for stale in set(os.listdir(passed)) - set(keys.values()):
        os.remove(os.path.join(passed, stale))
    print(f"clang-tidy: {len(unchecked)} of {len(entries)} files checked ({len(entries) - len(unchecked)} unchanged "
          f"since they passed), {failed} with findings")
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
