// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of the system it runs on. Each system answers in a file of its own,
// which CMake picks: desktop_linux.cpp, desktop_windows.cpp.
#pragma once

class QWidget;

namespace Desktop {

// Before the QApplication is made, with the command line as main() has it: on Linux, the display
// platform and fontconfig's configuration; on Windows, the mutex that tells the installer that
// Velmora runs.
void setUpBeforeApplication(int argc, char *argv[]);

// Once the QApplication is made, before any text is laid out: on Linux, only the installed fonts
// the program draws with are left in fontconfig's set.
void setUpAfterApplication();

// Tells the window manager what a window of the program is: a tool window that can be moved and
// closed, and neither resized, minimised nor maximised, with no taskbar button. Call once the
// window is created, before it is first shown.
void describeWindow(QWidget *window);

// Drops the repeats of a held key that the system passes on as new presses.
void dropUnmarkedKeyRepeats();

} // namespace Desktop
