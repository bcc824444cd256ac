// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messageboxplacement.h"

#include "windowplacement.h"

#include <QList>

#include <algorithm>

QRect placeMessageBox(const QSize &box, const QRect &window, const QRect &mustShow,
                      const QRect &shouldShow, const QRect &available)
{
    const int centredLeft = window.left() + (window.width() - box.width()) / 2;
    const int centredTop = window.top() + (window.height() - box.height()) / 2;
    const QPoint wanted[] = {
        {centredLeft, window.bottom() + 1 + MessageBoxGap},         // below
        {centredLeft, window.top() - MessageBoxGap - box.height()}, // above
        {window.right() + 1 + MessageBoxGap, centredTop},           // to the right
        {window.left() - MessageBoxGap - box.width(), centredTop},  // to the left
    };
    QList<QRect> places;
    for (const QPoint &topLeft : wanted)
        places << placeOnScreen(QRect(topLeft, box), QMargins(), available);

    // What each place may cover, from the best kind of place to the least.
    const QList<QRect> leftInView[] = {{window}, {mustShow, shouldShow}, {mustShow}};
    for (const QList<QRect> &kept : leftInView) {
        for (const QRect &place : std::as_const(places)) {
            if (std::none_of(kept.cbegin(), kept.cend(),
                             [&place](const QRect &rect) { return place.intersects(rect); }))
                return place;
        }
    }
    return places.first();
}
