// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which of Qt's display platforms the program runs on.
#pragma once

// On Linux, runs through X (XWayland on a Wayland desktop) wherever an X display is named, unless
// the user chose a platform in QT_QPA_PLATFORM (or with -platform). Call before the QApplication
// is made. Does nothing elsewhere.
void chooseDisplayPlatform();
