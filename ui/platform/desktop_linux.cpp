// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop.h"
#include "fontconfigstartup_linux.h"
#include "keyrepeatfilter_linux.h"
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

} // namespace

namespace Desktop {

void setUpBeforeApplication(int argc, char *argv[])
{
    chooseDisplayPlatform();
    loadFontConfiguration(argc, argv);
}

void setUpAfterApplication()
{
    keepOnlyTheFontsDrawn();
}

void describeWindow(QWidget *window)
{
    describeToWindowManager(window);
}

void dropUnmarkedKeyRepeats()
{
    ::dropUnmarkedKeyRepeats();
}

} // namespace Desktop
