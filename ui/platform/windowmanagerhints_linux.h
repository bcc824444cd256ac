// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Tells the window manager what a window of the program is: a tool window that can be moved and
// closed, and neither resized, minimised nor maximised, with no taskbar button.
#pragma once

class QWidget;

// Qt::Tool already does this on Windows. On X11 the window says so through its Motif hints and
// its EWMH state and type. Call once the window is created, before it is first shown.
void describeToWindowManager(QWidget *window);
