// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowplacement.h"

#include <algorithm>

QRect placeOnScreen(const QRect &client, const QMargins &frame, const QRect &available)
{
    const QRect window = client.marginsAdded(frame);
    // Past the right or bottom edge first, so that a screen smaller than the window still shows
    // its caption and top-left corner.
    int left = std::min(window.left(), available.right() + 1 - window.width());
    int top = std::min(window.top(), available.bottom() + 1 - window.height());
    left = std::max(left, available.left());
    top = std::max(top, available.top());
    return {QPoint(left + frame.left(), top + frame.top()), client.size()};
}
