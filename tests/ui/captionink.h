// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A button's caption as the button paints it: the pixels where the button differs from itself
// painted without its caption, grouped into lines.
#pragma once

#include <QImage>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <utility>

struct CaptionInk
{
    QList<std::pair<int, int>> lines; // first and last row of each run of rows with ink
    QRect bounds;                     // around all the ink
    QRect contents;                   // where the style lets the caption go

    // Inside the contents with a blank pixel at every edge: nothing is clipped.
    bool isWithinContents() const { return contents.adjusted(1, 1, -1, -1).contains(bounds); }
    // Every line at least as tall as a capital: no line is cut, none is a stray speck.
    bool linesAreWhole(int capHeight) const
    {
        return std::all_of(lines.cbegin(), lines.cend(), [capHeight](const auto &line) {
            return line.second - line.first + 1 >= capHeight;
        });
    }
    QString toString() const
    {
        QStringList rows;
        for (const auto &[top, bottom] : lines)
            rows << QString::number(top) + u'-' + QString::number(bottom);
        const auto rect = [](const QRect &r) {
            return QStringLiteral("%1,%2 %3x%4")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height());
        };
        return QStringLiteral("ink rows %1, around %2, contents %3")
            .arg(rows.join(u' '), rect(bounds), rect(contents));
    }
};

inline CaptionInk captionInk(QPushButton *button)
{
    const QImage painted = button->grab().toImage();
    const QString caption = button->text();
    button->setText(QString());
    const QImage bare = button->grab().toImage();
    button->setText(caption);

    CaptionInk ink;
    for (int y = 0; y < painted.height(); ++y) {
        bool inked = false;
        for (int x = 0; x < painted.width(); ++x) {
            if (painted.pixel(x, y) != bare.pixel(x, y)) {
                ink.bounds |= QRect(x, y, 1, 1);
                inked = true;
            }
        }
        if (inked && !ink.lines.isEmpty() && ink.lines.constLast().second == y - 1)
            ink.lines.last().second = y;
        else if (inked)
            ink.lines.append({y, y});
    }

    QStyleOptionButton option;
    option.initFrom(button);
    ink.contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return ink;
}
