// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of the system it runs on. Each system answers in files of its own, which
// CMake picks: platform_linux.cpp with windowmanagerhints_linux.cpp, and platform_windows.cpp.
#pragma once

#include <QFont>
#include <QMargins>
#include <Qt>
#include <QtGlobal>

#include <memory>
#include <optional>

class QKeyEvent;
class QWidget;

namespace Platform {

// The program's start on its desktop, for as long as main() runs. Made before the QApplication,
// with the command line as main() has it: on Linux it chooses the display platform and loads
// fontconfig's configuration, on Windows it holds the mutex that tells the installer that
// Velmora runs.
class Startup
{
public:
    Startup(int argc, char *argv[]);
    ~Startup();
    Startup(const Startup &) = delete;
    Startup &operator=(const Startup &) = delete;

    // Once the QApplication is made, before any text is laid out: on Linux, leaves in
    // fontconfig's set only the installed fonts the program draws with.
    void applicationMade();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The flags to make the program's window with: a tool window, as each system's window manager
// best understands one.
Qt::WindowFlags windowFlags();

// Tells the window manager what a window of the program is: a tool window that can be moved and
// closed, and neither resized, minimised nor maximised, with no taskbar button; where the window
// manager gives no window the keyboard focus after one closed, the program's window on top takes
// it. Call once the window is created, before it is first shown.
void describeWindow(QWidget *window);

// The frame that shows around a window, as the window manager tells it; nothing until it has.
std::optional<QMargins> frameMargins(QWidget *window);

// How the window's own font is best drawn here.
QFont::HintingPreference fontHinting();

// Tells the repeats of a held key from new presses, as this system marks them. Made once the
// QApplication is, and given every key event the program receives, in order.
class KeyRepeats
{
public:
    KeyRepeats();
    ~KeyRepeats();
    KeyRepeats(const KeyRepeats &) = delete;
    KeyRepeats &operator=(const KeyRepeats &) = delete;

    // True for a press that repeats a key held down since an earlier press; notes releases.
    bool isRepeat(const QKeyEvent &event);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace Platform
