// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Linux's answers, but for what the window tells the window manager (windowmanagerhints_linux.cpp).

#include "fontconfigstartup_linux.h"
#include "platform.h"

#include <QByteArray>
#include <QKeyEvent>
#include <QtGlobal>

namespace {

void chooseDisplayPlatform()
{
    // Qt prefers its Wayland plugin where one is installed and a compositor runs, and a Wayland
    // client can neither place its window nor its boxes. An X window asks for its place, and the
    // window manager that XWayland brings may honour it. Wayland stays the fallback for a named
    // X display that does not answer. The user's choice in QT_QPA_PLATFORM (or -platform) stands.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb;wayland"));
}

} // namespace

namespace Platform {

struct Startup::State
{
    State(int argc, char *argv[])
        : fonts(argc, argv)
    {}

    FontconfigStartup fonts;
};

Startup::Startup(int argc, char *argv[])
{
    chooseDisplayPlatform();
    m_state = std::make_unique<State>(argc, argv);
}

Startup::~Startup() = default;

void Startup::applicationMade()
{
    m_state->fonts.keepOnlyTheFontsDrawn();
}

QFont::HintingPreference fontHinting()
{
    return QFont::PreferDefaultHinting;
}

// The key that last came up, and when.
struct KeyRepeats::State
{
    int releasedKey = 0;
    quint64 releaseTime = 0;
};

KeyRepeats::KeyRepeats()
    : m_state(std::make_unique<State>())
{}

KeyRepeats::~KeyRepeats() = default;

bool KeyRepeats::isRepeat(const QKeyEvent &event)
{
    if (event.type() == QEvent::KeyRelease && !event.isAutoRepeat()) {
        m_state->releasedKey = event.key();
        m_state->releaseTime = event.timestamp();
    }
    if (event.type() != QEvent::KeyPress)
        return false;
    // X and Wayland mark a repeat only while the key is held.
    if (event.isAutoRepeat())
        return true;
    // X repeats a held key as a release and a press at one time, and Qt marks the pair only when
    // the press has already arrived as it reads the release. A person cannot press a key again in
    // the millisecond it came up. Events made by the program itself carry no time.
    return event.timestamp() != 0 && event.key() == m_state->releasedKey &&
           event.timestamp() == m_state->releaseTime;
}

} // namespace Platform
