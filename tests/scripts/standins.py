# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Stand-ins for the programs that the scripts ask about the machine and change it with: dpkg-query and dpkg
answer from a package database of the test's own, apt-get and sudo only note what they were asked. Each is this
file, run under the program's name from a folder put first on PATH (StandIns.folder); the database and the notes
are files in that folder.

The database is a JSON object: package name (with ":arch" for another architecture than amd64) -> its fields,
"Status" ("install ok installed" unless given), "Version", "Architecture" (amd64 unless given), "Depends",
"Pre-Depends", "Provides".
"""

import json
import os
import re
import stat
import sys

NATIVE = "amd64"
ABBREVIATIONS = {"install": "i", "deinstall": "r", "purge": "p", "hold": "h", "unknown": "u"}
STATES = {"installed": "i", "config-files": "c", "not-installed": "n", "half-installed": "H", "unpacked": "U",
          "half-configured": "F", "triggers-awaited": "W", "triggers-pending": "t"}


class StandIns:
    """A folder of stand-ins with its database; env() is the environment that finds them first."""

    NAMES = ("dpkg-query", "dpkg", "apt-get", "sudo")

    def __init__(self, folder, packages, apt_status=0):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        for name in self.NAMES:
            path = os.path.join(folder, name)
            with open(path, "w") as script:
                script.write(f"#!/bin/sh\nexec /usr/bin/python3 {os.path.abspath(__file__)} {name} \"$@\"\n")
            os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)
        self.write(packages)
        with open(os.path.join(folder, "apt-status"), "w") as status:
            status.write(str(apt_status))

    def env(self, **more):
        return dict(os.environ, PATH=self.folder + os.pathsep + os.environ["PATH"], VELMORA_STANDINS=self.folder,
                    **more)

    def write(self, packages):
        with open(os.path.join(self.folder, "packages.json"), "w") as database:
            json.dump(packages, database)

    def apt_calls(self):
        """The command lines that apt-get was run with, each a list of its arguments."""
        try:
            with open(os.path.join(self.folder, "apt-get.calls")) as calls:
                return [json.loads(line) for line in calls]
        except FileNotFoundError:
            return []


def read_packages():
    with open(os.path.join(os.environ["VELMORA_STANDINS"], "packages.json")) as database:
        return json.load(database)


def fields(name, package):
    base, _, arch = name.partition(":")
    arch = package.get("Architecture", arch or NATIVE)
    status = package.get("Status", "install ok installed")
    want, _, state = status.split(" ")
    values = {
        "Package": base, "Architecture": arch, "Version": package.get("Version", ""), "Status": status,
        "binary:Package": base if arch in (NATIVE, "all") else f"{base}:{arch}",
        "db:Status-Abbrev": ABBREVIATIONS[want] + STATES[state] + " ",
    }
    for field in ("Depends", "Pre-Depends", "Provides"):
        values[field] = package.get(field, "")
    return values


def dpkg_query(arguments):
    form = "${binary:Package}\t${Version}\n"
    names = []
    for argument in arguments:
        if argument.startswith(("-f=", "--showformat=")):
            form = argument.split("=", 1)[1]
        elif argument not in ("-W", "--show"):
            names.append(argument)
    form = form.replace("\\n", "\n").replace("\\t", "\t")
    packages = read_packages()
    status = 0
    chosen = []
    for name in names or packages:
        matching = [key for key in packages if key == name or key.partition(":")[0] == name]
        if not matching:
            print(f"dpkg-query: no packages found matching {name}", file=sys.stderr)
            status = 1
        chosen += matching
    for name in chosen:
        values = fields(name, packages[name])
        sys.stdout.write(re.sub(r"\$\{([^}]+)\}", lambda match: values.get(match.group(1), ""), form))
    return status


def note(name, arguments):
    with open(os.path.join(os.environ["VELMORA_STANDINS"], name + ".calls"), "a") as calls:
        calls.write(json.dumps(arguments) + "\n")


def main():
    name, arguments = sys.argv[1], sys.argv[2:]
    if name == "dpkg-query":
        return dpkg_query(arguments)
    if name == "dpkg":
        if arguments == ["--print-architecture"]:
            print(NATIVE)
        note("dpkg", arguments)
        return 0
    if name == "apt-get":
        note("apt-get", arguments)
        with open(os.path.join(os.environ["VELMORA_STANDINS"], "apt-status")) as status:
            return int(status.read())
    if name == "sudo":
        os.execvp(arguments[0], arguments)
    return 1


if __name__ == "__main__":
    sys.exit(main())
