// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A field's text as the field paints it at a given scale: the pixels where the field differs from
// itself painted empty, and the same text drawn where nothing clips it.
#pragma once

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

struct FieldInk
{
    QRect bounds;    // around all the ink, in the scale's pixels
    QRect unclipped; // around the ink of the same text drawn in the open, moved to bounds' corner
    QRect textArea;  // where the style lets the text go, in the same pixels
    QSize field;     // the whole field, in the same pixels
};

inline QRect inkBetween(const QImage &painted, const QImage &bare)
{
    QRect bounds;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            if (painted.pixel(x, y) != bare.pixel(x, y))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

inline QImage paintedAt(QWidget *widget, qreal scale)
{
    QImage image(widget->size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    widget->render(&image);
    return image;
}

// The ink of a text drawn with a font at a scale, far from any edge.
inline QRect inkInTheOpen(const QString &text, const QFont &font, qreal scale)
{
    QImage image(QSize(200, 100) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    const QImage bare = image;
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(QPointF(40, 60), text);
    painter.end();
    return inkBetween(image, bare);
}

inline FieldInk fieldInk(QLineEdit *field, const QString &text, qreal scale)
{
    const QString before = field->text();
    field->setText(text);
    field->setCursorPosition(0);
    const QImage painted = paintedAt(field, scale);
    field->clear();
    const QImage bare = paintedAt(field, scale);
    field->setText(before);

    FieldInk ink;
    ink.bounds = inkBetween(painted, bare);
    ink.unclipped = inkInTheOpen(text, field->font(), scale);
    ink.unclipped.moveTopLeft(ink.bounds.topLeft());
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QRect area = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    // Where the style lets the text go, in the scale's pixels, rounded inwards.
    ink.textArea = QRect(
        QPoint(qCeil(area.left() * scale), qCeil(area.top() * scale)),
        QPoint(qFloor((area.right() + 1) * scale) - 1, qFloor((area.bottom() + 1) * scale) - 1));
    ink.field = painted.size();
    return ink;
}
