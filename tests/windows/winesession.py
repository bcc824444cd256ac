# SPDX-FileCopyrightText: 2026 Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Windows programs under Wine in a private X session, seen and driven from outside.

WinePrefix gives each test a fresh 32-bit prefix of its own, a copy of the ready one that ctest's
fixture makes once (`winesession.py FOLDER`), or else one made with make-wine-prefix.sh, and runs
the prefix's wineserver; WindowsProgram starts an .exe in it and finds its window. Calculator
drives the calculator with real X input and reads what the user sees from X: captions and places
from the window's properties, pixels from the screen, and texts through the clipboard, which Wine
shares with X.
Every process is ended by its PID.
"""

import contextlib
import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from session import (STEP_TIMEOUT, Program, XSession, contains, end, frame_geometry, run,  # noqa: E402,F401
                     window_geometry)
from session import wait_for as wait_for_a_step  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TEXTURE = os.path.join(HERE, "..", "..", "assets", "leather.jpg")
START_TIMEOUT = 90.0  # the first program in a new prefix starts Wine's services too
# How long anything Wine does may take, from the answer to a key to a program's end: seconds on a
# machine running several Wine sessions at once; the limit is for what never comes.
EVENT_TIMEOUT = 60.0
# A folder made by make_template(), whose prefix each WinePrefix copies; none: each makes its own.
TEMPLATE = os.environ.get("VELMORA_WINE_TEMPLATE")


def wait_for(what, probe, timeout=EVENT_TIMEOUT):
    return wait_for_a_step(what, probe, timeout)


def windows_path(path):
    """The path as a Windows program sees it: Wine maps the Unix root to drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


# Windows' display language follows the Unix locale that Wine starts in. The locales are compiled into a private
# folder (glibc's LOCPATH), so that the machine needs none generated.
LOCALES = {"ru": "ru_RU", "en": "en_US", "de": "de_DE"}
_locale_folder = None


def locale_folder():
    global _locale_folder
    if _locale_folder is None:
        _locale_folder = tempfile.mkdtemp(prefix="velmora-locales-")
        for name in LOCALES.values():
            subprocess.run(["localedef", "-i", name, "-f", "UTF-8",
                            os.path.join(_locale_folder, name + ".UTF-8")],
                           check=True, capture_output=True, timeout=60)
    return _locale_folder


class WinePrefix:
    """A fresh 32-bit Wine prefix in a temporary folder, with its own wineserver; a language of
    LOCALES starts its programs in that locale, None in Debian's C locale."""

    def __init__(self, session, language=None):
        self.session = session
        self.folder = tempfile.mkdtemp(prefix="velmora-wine-")
        self.path = os.path.join(self.folder, "prefix")
        home = os.path.join(self.folder, "home")  # whatever Wine writes for the user stays here
        os.mkdir(home)
        self.env = dict(session.env, HOME=home, WINEPREFIX=self.path, WINEARCH="win32",
                        WINEDEBUG="-all",
                        # no Mono or Gecko dialogs, no menu entries written to the host, and a
                        # crash ends the program instead of stopping it in the debugger
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d")
        self.env.pop("WINEPATH", None)
        self.env.pop("TMPDIR", None)  # see make-wine-prefix.sh
        if language:
            name = LOCALES[language] + ".UTF-8"
            self.env.update(LOCPATH=locale_folder(), LANG=name, LC_ALL=name)
        self._server = None

    def start(self):
        try:
            if TEMPLATE:
                copy_prefix(TEMPLATE, self.folder)
            else:
                make_prefix(self.path, self.env)
            # One server for the test's whole life, so that it can be ended by its PID.
            self._server = subprocess.Popen(["wineserver", "--foreground", "--persistent"],
                                            env=self.env, stderr=subprocess.DEVNULL)
            wait_for("the prefix's wineserver", self._server_listens)
        except BaseException:
            self.stop()
            raise
        return self

    def _server_listens(self):
        """Whether the server has made its socket. The server works in its own folder, named by
        the prefix's device and inode, wherever Wine puts it (Debian's Wine: under TMPDIR, else
        /tmp): the folder is read from the server itself."""
        if self._server.poll() is not None:
            raise AssertionError(f"wineserver ended with status {self._server.returncode}")
        status = os.stat(self.path)
        folder = os.readlink(f"/proc/{self._server.pid}/cwd")
        return (os.path.basename(folder) == f"server-{status.st_dev:x}-{status.st_ino:x}"
                and stat.S_ISSOCK(os.stat(os.path.join(folder, "socket")).st_mode))

    def processes(self):
        """PIDs of the processes running in this prefix: programs, Wine's services, the server."""
        marker = b"WINEPREFIX=" + self.path.encode()
        found = []
        for name in os.listdir("/proc"):
            if not name.isdigit():
                continue
            try:
                with open(f"/proc/{name}/environ", "rb") as environ:
                    if marker in environ.read().split(b"\0"):
                        found.append(int(name))
            except OSError:  # ended meanwhile, or not ours
                pass
        return found

    def programs(self):
        """Command lines of the programs running in this prefix, besides Wine's own."""
        lines = []
        for pid in self.processes():
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                    line = cmdline.read().replace(b"\0", b" ").decode(errors="replace").strip()
            except OSError:
                continue
            if not line.lower().startswith(("c:\\windows\\", "/usr/lib/wine/")):
                lines.append(line)
        return lines

    def stop(self):
        """Ends Wine's services of this prefix by their PIDs, then the server."""
        server = self._server.pid if self._server else None
        others = [pid for pid in self.processes() if pid != server]
        for pid in others:
            signal_pid(pid, signal.SIGTERM)
        try:
            wait_for("Wine's services to end", lambda: not set(others) & set(self.processes()))
        except AssertionError:
            for pid in set(others) & set(self.processes()):
                signal_pid(pid, signal.SIGKILL)
        if self._server:
            end(self._server)
        shutil.rmtree(self.folder, ignore_errors=True)

    def run(self, *command, timeout=EVENT_TIMEOUT):
        """Runs a Windows program to its end; returns (status, what it printed). Its output goes
        to a file, not a pipe: the Wine services that a first program starts would keep a pipe
        open for ever."""
        with tempfile.TemporaryFile() as output:
            process = subprocess.Popen(["wine", *command], env=self.env, stdout=output,
                                       stderr=subprocess.STDOUT)
            try:
                status = process.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                end(process)
                raise AssertionError(f"{command[0]} still runs {timeout:.0f} s later") from None
            output.seek(0)
            return status, output.read().decode(errors="replace")

    def registry(self, key):
        """The key and its subkeys as {path: {value name: value}}, read from what reg exports;
        strings unescaped, DWORDs as ints, other kinds as exported. {} when there is no such key."""
        exported = os.path.join(self.folder, "export.reg")
        status, _ = self.run("reg", "export", key, windows_path(exported), "/y")
        if status != 0:
            return {}
        with open(exported, encoding="utf-16") as file:
            text = file.read().replace("\\\n  ", "")
        os.remove(exported)
        keys, values = {}, None
        for line in text.splitlines():
            if line.startswith("[") and line.endswith("]"):
                values = keys.setdefault(line[1:-1], {})
            elif (match := re.match(r'^(?:"((?:[^"\\]|\\.)*)"|@)=(.*)$', line)) and values is not None:
                name, value = match.group(1) or "", match.group(2)
                if value.startswith('"'):
                    value = re.sub(r"\\(.)", r"\1", value[1:-1])
                elif value.startswith("dword:"):
                    value = int(value[6:], 16)
                values[re.sub(r"\\(.)", r"\1", name)] = value
        return keys


def make_prefix(path, env):
    subprocess.run(["bash", os.path.join(HERE, "make-wine-prefix.sh"), path], env=env, check=True,
                   timeout=180)


def make_template(folder):
    """Makes folder/prefix a ready prefix for copy_prefix(), whose user folders link into
    folder/home."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "home"))
    make_prefix(os.path.join(folder, "prefix"), dict(os.environ, HOME=os.path.join(folder, "home")))


def copy_prefix(template, folder):
    """Copies template/prefix to folder/prefix. The user's Desktop, Documents and the like are
    links into the home folder that the prefix was made with: they are linked into folder/home."""
    shutil.copytree(os.path.join(template, "prefix"), os.path.join(folder, "prefix"),
                    symlinks=True)
    template_home, home = os.path.join(template, "home"), os.path.join(folder, "home")
    for parent, folders, files in os.walk(os.path.join(folder, "prefix", "drive_c", "users")):
        for name in folders + files:
            link = os.path.join(parent, name)
            if not os.path.islink(link):
                continue
            target = os.readlink(link)
            if target == template_home or target.startswith(template_home + os.sep):
                os.remove(link)
                os.symlink(home + target[len(template_home):], link)


@contextlib.contextmanager
def wine_session(language=None):
    """A fresh prefix in its own Xvfb with openbox, all ended when the block is left."""
    session = XSession(accessibility=False).start()
    try:
        prefix = WinePrefix(session, language).start()
        try:
            yield prefix
        finally:
            prefix.stop()
    finally:
        session.stop()


def signal_pid(pid, number):
    try:
        os.kill(pid, number)
    except ProcessLookupError:
        pass


class WindowsProgram(Program):
    """A Windows GUI program started under Wine, and its main window found by caption."""

    timeout = EVENT_TIMEOUT
    start_timeout = START_TIMEOUT

    def __init__(self, prefix, program, caption, winepath=None):
        # /usr/bin/wine execs the loader: the PID is the Windows process's, and its status the
        # program's exit code.
        env = prefix.env if not winepath else dict(prefix.env, WINEPATH=winepath)
        super().__init__(env, ["wine", program], caption, cwd=os.path.dirname(os.path.abspath(program)))


# Pixels, read as ImageMagick's binary PPM.
class Picture:
    def __init__(self, ppm):
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        if not match:
            raise ValueError("not an 8-bit PPM picture")
        self.width, self.height = int(match.group(1)), int(match.group(2))
        self.pixels = ppm[match.end():]

    def darkness(self, x, y):
        """0 for white to 255 for black."""
        at = 3 * (y * self.width + x)
        return 255 - sum(self.pixels[at:at + 3]) / 3

    def difference(self, other, x, y, area):
        """Mean difference per colour component between this picture at (x, y) and the other one
        at area = (left, top, width, height)."""
        left, top, width, height = area
        total = 0
        for row in range(height):
            mine = 3 * ((y + row) * self.width + x)
            theirs = 3 * ((top + row) * other.width + left)
            total += sum(abs(a - b) for a, b in zip(self.pixels[mine:mine + 3 * width],
                                                    other.pixels[theirs:theirs + 3 * width]))
        return total / (3 * width * height)


def screen_area(env, x, y, width, height):
    ppm = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                          "+repage", "-depth", "8", "ppm:-"], env=env, check=True,
                         capture_output=True, timeout=STEP_TIMEOUT)
    return Picture(ppm.stdout)


def texture():
    ppm = subprocess.run(["convert", TEXTURE, "-depth", "8", "ppm:-"], check=True,
                         capture_output=True, timeout=STEP_TIMEOUT)
    return Picture(ppm.stdout)


# The window's layout in client pixels: where a user aims.
CONTROLS = {
    "Text1": (32, 8, 33, 25),
    "Text2": (88, 8, 33, 25),
    "Command1": (16, 40, 129, 49),
    "Command2": (16, 96, 57, 25),
    "Command3": (88, 96, 57, 25),
}
# Background left bare by the controls: the top-left and bottom-right corners of the client area.
BARE_CORNERS = ((0, 0, 16, 40), (146, 122, 16, 15))
FRAME_SIDE, FRAME_TOP = 12, 40  # the most a frame may take at the left and at the top
SAME_PICTURE = 12  # largest mean difference per component for the same picture decoded twice
FIELD_FRAME = 2  # the sunken frame of a text box: its outer and inner lines
FOCUS_FRAME = 2  # how far inside a button's edge its dotted focus frame runs


def read_clipboard(env):
    """The X clipboard's text, which Wine keeps in step with the Windows one; None if empty."""
    done = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=env, capture_output=True,
                          timeout=STEP_TIMEOUT)
    return done.stdout.decode() if done.returncode == 0 else None


class Calculator(WindowsProgram):
    """The calculator under Wine, driven as a user drives it."""

    def __init__(self, prefix, program, winepath=None):
        super().__init__(prefix, program, "Калькулятор", winepath)
        self._client = None
        self._reads = 0
        self.wait_for_the_focus("Command1")  # the first in the focus chain

    def geometry(self):
        """(x, y, width, height) of the window with the frame Wine draws around the client area."""
        return window_geometry(self.env, self.window)

    def move_to(self, x, y):
        """Moves the window, and with it the frame that Wine draws in it, to (x, y)."""
        run("xdotool", "windowmove", self.window, str(x), str(y), env=self.env)
        wait_for(f"the window at {x},{y}", lambda: self.geometry()[:2] == (x, y))
        self._client = None

    def client_geometry(self):
        """(x, y, width, height) of the client area, found where the leather background shows:
        its top-left corner is the texture's, and the texture ends where the frame begins."""
        x, y, width, height = self.geometry()
        leather = texture()
        shown = screen_area(self.env, x, y, width, height)
        corner = BARE_CORNERS[0]
        candidates = [(shown.difference(leather, left, top, corner), left, top)
                      for top in range(FRAME_TOP + 1) for left in range(FRAME_SIDE + 1)]
        difference, left, top = min(candidates)
        if difference > SAME_PICTURE:
            raise AssertionError(f"no leather in the window (best match {difference:.1f})")

        def leather_at(area):
            return shown.difference(leather, left + area[0], top + area[1], area) <= SAME_PICTURE

        # Along the bare band above the fields, and the bare band left of the buttons.
        client_width = next((column for column in range(width - left)
                             if not leather_at((column, 0, 1, 8))), width - left)
        client_height = next((row for row in range(height - top)
                              if not leather_at((0, row, 16, 1))), height - top)
        self._client = (x + left, y + top, client_width, client_height)
        return self._client

    def field_ink(self, control):
        """The ink of a field's text: (its top row, its bottom row, its ink in black pixels), the
        rows counted from the field's top edge. Ink is what lies inside the field's frame, its
        outermost FIELD_FRAME pixels; the rows are those with a pixel darker than mid-grey, and the
        ink is summed over every shade."""
        cx, cy, _, _ = self._client or self.client_geometry()
        left, top, width, height = CONTROLS[control]
        inside = screen_area(self.env, cx + left + FIELD_FRAME, cy + top + FIELD_FRAME,
                             width - 2 * FIELD_FRAME, height - 2 * FIELD_FRAME)
        rows = [[inside.darkness(x, y) for x in range(inside.width)] for y in range(inside.height)]
        inked = [y + FIELD_FRAME for y, row in enumerate(rows) if max(row) > 128]
        if not inked:
            raise AssertionError(f"{control} shows no text")
        return inked[0], inked[-1], sum(map(sum, rows)) / 255

    def bare_background_matches(self):
        """Whether the texture shows in both bare corners, unscaled, from the client's corner."""
        cx, cy, _, _ = self._client or self.client_geometry()
        x, y, width, height = self.geometry()
        shown = screen_area(self.env, x, y, width, height)
        leather = texture()
        return all(shown.difference(leather, cx - x + left, cy - y + top, (left, top, w, h))
                   <= SAME_PICTURE for left, top, w, h in BARE_CORNERS)

    def wait_for_the_focus(self, control):
        """Waits until the program itself has the keyboard focus on the button: X sends keys to
        the window, and the button shows its focus frame. The window manager's active window comes
        earlier: Wine may not yet have made the window active on its side, and then drops input."""
        wait_for(f"{control} to show the keyboard focus",
                 lambda: self.focused_window() == self.window and self.shows_focus_frame(control))

    def key_at_the_focus(self, control, *keys):
        self.wait_for_the_focus(control)
        self.key(*keys)

    def shows_focus_frame(self, control):
        """Whether the button shows its focus frame: dots FOCUS_FRAME pixels inside its edge."""
        cx, cy, _, _ = self._client or self.client_geometry()
        left, top, width, _ = CONTROLS[control]
        line = screen_area(self.env, cx + left + FOCUS_FRAME, cy + top + FOCUS_FRAME,
                           width - 2 * FOCUS_FRAME, 1)
        dots = sum(line.darkness(x, 0) > 128 for x in range(line.width))
        return dots >= line.width // 3

    def click(self, control):
        cx, cy, _, _ = self._client or self.client_geometry()
        left, top, width, height = CONTROLS[control]
        run("xdotool", "mousemove", str(cx + left + width // 2),
            str(cy + top + height // 2), "click", "1", env=self.env)

    def field(self, control):
        """The whole text of a field, copied out through the clipboard. A marker of its own typed
        behind the text tells this copy from any before it, and makes even an empty field copy
        something; it is taken out again before returning (the fields handle no events)."""
        self._reads += 1
        marker = f"~{self._reads}"
        self.click(control)
        self.key("End")
        self.type(marker)
        self.key("ctrl+a", "ctrl+c")
        copied = wait_for(f"the text of {control} to be copied",
                          lambda: (text := read_clipboard(self.env)) and text.endswith(marker)
                          and text)
        self.key("End", *["BackSpace"] * len(marker))
        return copied[:-len(marker)]

    def fields(self):
        """(current, maximum): the texts of Text1 and Text2."""
        return self.field("Text1"), self.field("Text2")

    def type_into(self, control, text):
        """Types into a field, one key at a time, reading the field after each."""
        typed = self.field(control)
        for character in text:
            self.type(character)
            typed += character
            got = self.field(control)
            if got != typed:
                raise AssertionError(f"{control} shows {got!r} after typing {character!r}")

    def clear_fields(self):
        for control in ("Text1", "Text2"):
            self.click(control)
            self.key("ctrl+a", "BackSpace")
            if self.field(control):
                raise AssertionError(f"{control} kept text after Ctrl+A and BackSpace")

    def enter(self, current, maximum):
        self.type_into("Text1", current)
        self.type_into("Text2", maximum)

    # Message boxes: the program's other top-level windows.
    def open_message_box(self, control):
        """Clicks a button and returns (caption, text) of the box it opens. The text is copied out
        with Ctrl+C, after a field's copy has made the clipboard hold something no box shows."""
        self.field("Text1")
        before = read_clipboard(self.env)
        self.click(control)
        return self._read_message_box(before)

    def open_message_box_from_keyboard(self, key):
        """Walks the focus from the maximum field to Calculate, presses the key there, and returns
        (caption, text) of the box it opens."""
        self.field("Text2")
        before = read_clipboard(self.env)
        self.key("shift+Tab", key)
        return self._read_message_box(before)

    def _read_message_box(self, before):
        box = self.wait_for_message_box()
        caption = wait_for("the box's caption", lambda: self.window_caption(box))
        wait_for("the box to have the focus", lambda: self.active_window() == box)
        # Wine may hand the focus on to the box a moment after the window manager has: copying
        # again is harmless.
        deadline = time.monotonic() + EVENT_TIMEOUT
        while True:
            self.key("ctrl+c")
            try:
                copied = wait_for("the box's text to be copied",
                                  lambda: (text := read_clipboard(self.env)) != before and text,
                                  timeout=1)
                break
            except AssertionError:
                if time.monotonic() > deadline:
                    raise
        return caption, box_text(copied, caption)


def box_text(copied, caption):
    """The message of a box from what Qt copies out of it: the caption, the text and the
    buttons, each between lines of dashes."""
    parts = [part.strip() for part in re.split(r"^-{5,}$", copied.replace("\r\n", "\n"),
                                              flags=re.M)]
    parts = [part for part in parts if part]
    if len(parts) < 2 or parts[0] != caption:
        raise AssertionError(f"unexpected copy of a message box: {copied!r}")
    return parts[1]


if __name__ == "__main__":
    make_template(sys.argv[1])
