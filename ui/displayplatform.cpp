// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "displayplatform.h"

#include <QByteArray>
#include <QtGlobal>

void chooseDisplayPlatform()
{
#if defined(VELMORA_X11)
    // Qt prefers its Wayland plugin where one is installed and a compositor runs, and a Wayland
    // client can neither place its window nor its boxes. An X window asks for its place, and the
    // window manager that XWayland brings may honour it. Wayland stays the fallback for a named
    // X display that does not answer.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb;wayland"));
#endif
}
