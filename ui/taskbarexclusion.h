// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a top-level window off the taskbar and the pager.
#pragma once

class QWidget;

// Qt::Tool already does this on Windows; on X11 the window asks the window manager through its
// EWMH state. Call before the window is first shown.
void excludeFromTaskbar(QWidget *window);
