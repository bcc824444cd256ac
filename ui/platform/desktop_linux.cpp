// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop.h"
#include "fontconfigstartup_linux.h"
#include "systemkeys.h"
#include "windowmanagerhints_linux.h"

#include <QByteArray>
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

// X and Wayland mark a repeat only while the key is held.
class HeldKeys : public Desktop::KeyRepeats::SystemKeys
{
public:
    bool confirmsRepeat(const QKeyEvent &) const override { return true; }
};

} // namespace

namespace Desktop {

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

Qt::WindowFlags windowFlags()
{
    return toolWindowFlags();
}

void describeWindow(QWidget *window)
{
    describeToWindowManager(window);
}

std::optional<QMargins> frameMargins(QWidget *window)
{
    return announcedFrame(window);
}

QFont::HintingPreference fontHinting()
{
    return QFont::PreferDefaultHinting;
}

std::unique_ptr<KeyRepeats::SystemKeys> KeyRepeats::SystemKeys::make()
{
    return std::make_unique<HeldKeys>();
}

} // namespace Desktop
