#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes a fontconfig configuration under which N fonts are installed: the system's own fonts and
its configuration, and enough faces of Debian's Noto packages to make N.

Usage: font-setup.py FOLDER N...  Writes FOLDER/fonts-N.conf for each N (the system's count alone
for an N at or below it) and prints, for each, "N <fonts listed> <configuration>". The packages
are fetched once into FOLDER with `apt-get download` and unpacked there, not installed: the
machine's own fonts stay as they are. Their fontconfig cache is kept in FOLDER too.
"""

import glob
import os
import subprocess
import sys

PACKAGES = ["fonts-noto-core", "fonts-noto-extra", "fonts-noto-ui-core", "fonts-noto-ui-extra"]


def noto_faces(folder):
    unpacked = os.path.join(folder, "noto")
    stamp = os.path.join(unpacked, ".complete")
    if not os.path.exists(stamp):
        downloads = os.path.join(folder, "downloads")
        os.makedirs(downloads, exist_ok=True)
        subprocess.run(["apt-get", "download", *PACKAGES], cwd=downloads, check=True,
                       stdout=subprocess.DEVNULL)
        for deb in sorted(glob.glob(os.path.join(downloads, "*.deb"))):
            subprocess.run(["dpkg-deb", "-x", deb, unpacked], check=True)
        open(stamp, "w").close()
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
    faces = noto_faces(folder) if max(counts) > system_count else []
    for n in counts:
        conf, listed = write_configuration(folder, n, faces, system_count)
        print(n, listed, conf)


if __name__ == "__main__":
    main()
