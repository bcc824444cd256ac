// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window opens: at its stored place, or the nearest place where it is wholly visible.
#pragma once

#include <QMargins>
#include <QRect>

// client: the client area wanted; frame: the window manager's frame around it, where known.
QRect placeOnScreen(const QRect &client, const QMargins &frame, const QRect &available);
