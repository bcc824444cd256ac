// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messagebox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QWidget>

void ShowMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(ApplicationTitle), text, QMessageBox::Ok,
                    parent);
    // Some styles put an icon on the OK button; the box has none anywhere.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
    // Not every window manager gives the focus back to a tool window when its box closes.
    if (parent)
        parent->activateWindow();
}
