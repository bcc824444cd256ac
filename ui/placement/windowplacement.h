// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window opens: at its stored place, or the nearest place where it is wholly visible.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// client: the client area wanted; frame: the window manager's frame around it, where known.
QRect placeOnScreen(const QRect &client, const QMargins &frame, const QRect &available);

// Gives a top-level window the client area wanted where it lies wholly on one screen (monitor),
// else the nearest place on the primary screen; once the window is shown, and the window manager
// has told the frame it drew, places it again with that frame, so that the frame too is wholly on
// the screen. Call once the window is created, before it is first shown.
void placeWindow(QWidget *window, const QRect &client);
