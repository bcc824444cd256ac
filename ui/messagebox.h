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

// While one lives, a box that opens is opened by the press of a key that may still be held: the
// box takes no repeat of that key, only a new press, until the key is released.
class OpenedByKey
{
public:
    explicit OpenedByKey(int key);
    ~OpenedByKey();
    OpenedByKey(const OpenedByKey &) = delete;
    OpenedByKey &operator=(const OpenedByKey &) = delete;

private:
    int m_outer;
};
