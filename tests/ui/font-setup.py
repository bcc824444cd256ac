#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes a fontconfig configuration under which N fonts are installed: the system's own fonts and
its configuration, and enough faces of Debian's Noto packages to make N.

Usage: font-setup.py FOLDER N...  Writes FOLDER/fonts-N.conf for each N (the system's count alone
for an N at or below it) and prints, for each, "N <fonts listed> <configuration>". The packages
are fetched once with `apt-get download` and unpacked, not installed (the machine's own fonts
stay as they are), into ${XDG_CACHE_HOME:-~/.cache}/velmora/noto-fonts/, which every build folder
shares; the configurations and their fontconfig cache are in FOLDER.
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile

PACKAGES = ["fonts-noto-core", "fonts-noto-extra", "fonts-noto-ui-core", "fonts-noto-ui-extra"]


def noto_faces():
    cache = os.path.join(os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "velmora")
    unpacked = os.path.join(cache, "noto-fonts")
    if not os.path.isdir(unpacked):
        # Made aside and moved into place whole, so that a folder there is complete.
        os.makedirs(cache, exist_ok=True)
        work = tempfile.mkdtemp(dir=cache, prefix="noto-fonts.")
        try:
            subprocess.run(["apt-get", "download", *PACKAGES], cwd=work, check=True,
                           stdout=subprocess.DEVNULL)
            for deb in sorted(glob.glob(os.path.join(work, "*.deb"))):
                subprocess.run(["dpkg-deb", "-x", deb, os.path.join(work, "root")], check=True)
            try:
                os.rename(os.path.join(work, "root"), unpacked)
            except OSError:
                if not os.path.isdir(unpacked):  # else another run made it meanwhile
                    raise
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return sorted(glob.glob(os.path.join(unpacked, "usr/share/fonts/**/*.[ot]t[fc]"), recursive=True))


def count(env):
    listed = subprocess.run(["fc-list", "--format", "%{file}\n"], env=env, check=True,
                            capture_output=True, text=True).stdout
    return len(listed.splitlines())


def write_configuration(folder, n, faces, system_count):
    linked = os.path.join(folder, f"faces-{n}")
    os.makedirs(linked, exist_ok=True)
    wanted = faces[:max(0, n - system_count)]
    if len(wanted) < n - system_count:
        sys.exit(f"font-setup.py: only {len(faces)} Noto faces for {n} fonts")
    names = {os.path.basename(face) for face in wanted}
    for name in os.listdir(linked):
        if name not in names:
            os.remove(os.path.join(linked, name))
    for face in wanted:
        link = os.path.join(linked, os.path.basename(face))
        if not os.path.lexists(link):
            os.symlink(face, link)
    conf = os.path.join(folder, f"fonts-{n}.conf")
    cache = os.path.join(folder, "fontconfig-cache")
    # The cache folder first, so that fontconfig writes the new folder's cache there.
    with open(conf, "w") as out:
        out.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                  f"<fontconfig>\n  <cachedir>{cache}</cachedir>\n"
                  "  <include>/etc/fonts/fonts.conf</include>\n"
                  f"  <dir>{linked}</dir>\n</fontconfig>\n")
    env = dict(os.environ, FONTCONFIG_FILE=conf)
    subprocess.run(["fc-cache", linked], env=env, check=True)
    return conf, count(env)


def main():
    folder = os.path.abspath(sys.argv[1])
    counts = [int(n) for n in sys.argv[2:]]
    os.makedirs(folder, exist_ok=True)
    env = dict(os.environ)
    env.pop("FONTCONFIG_FILE", None)
    system_count = count(env)
    faces = noto_faces() if max(counts) > system_count else []
    for n in counts:
        conf, listed = write_configuration(folder, n, faces, system_count)
        print(n, listed, conf)


if __name__ == "__main__":
    main()
