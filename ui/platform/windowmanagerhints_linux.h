// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Tells the window manager what a window of the program is: a tool window that can be moved and
// closed, and neither resized, minimised, maximised nor made full screen, with no taskbar button.
#pragma once

#include <QMargins>
#include <Qt>

#include <optional>

class QWidget;

// The flags to make the program's window with. Qt::Tool does it all on Windows. On X11 Qt makes a
// tool window transient for the program as a whole, which kwin takes as leave to minimise it,
// with no way back: there it is a plain window that describeToWindowManager() describes.
Qt::WindowFlags toolWindowFlags();

// On X11 the window says so through its Motif hints, its EWMH state and type and its icon. Call
// once the window is created, before it is first shown.
void describeToWindowManager(QWidget *window);

// The frame the window manager drew around a window it shows, as it tells it in
// _NET_FRAME_EXTENTS; nothing before it does. No frame without a window manager; off X11, the
// frame Qt knows.
std::optional<QMargins> announcedFrame(QWidget *window);
