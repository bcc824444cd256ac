// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message box: captioned with the application title, one OK button, no icon,
// opened beside its window.
#pragma once

#include <QRect>
#include <QString>

class QWidget;

inline constexpr char ApplicationTitle[] = "Velmora";

// Parts of the parent, in its coordinates, that the box leaves in view: mustShow wherever the
// screen has room for it, shouldShow where it can.
struct KeptInView
{
    QRect mustShow;
    QRect shouldShow;
};

// Modal; returns when the user has dismissed the box.
void ShowMessage(QWidget *parent, const QString &text, const KeptInView &keep = {});
