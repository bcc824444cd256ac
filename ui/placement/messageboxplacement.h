// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where a message box opens: beside its window, so that what it is about stays in view.
#pragma once

#include <QRect>

inline constexpr int MessageBoxGap = 8; // between the window's frame and the box's

// All rectangles are frames on the screen. The box goes just below the window, else above it,
// to its right or to its left: the first of these places that covers nothing of the window, else
// the first that covers neither mustShow nor shouldShow, else the first that leaves mustShow
// uncovered, else the place below. Every place is moved onto the available area first, its
// top-left corner kept where the box is larger.
QRect placeMessageBox(const QSize &box, const QRect &window, const QRect &mustShow,
                      const QRect &shouldShow, const QRect &available);
