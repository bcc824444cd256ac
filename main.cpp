// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop.h"
#include "form1.h"
#include "messagebox.h"
#include "messageboxwarmup.h"
#include "plainbuttonsstyle.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Desktop::setUpBeforeApplication(argc, argv);
    QApplication application(argc, argv);
    Desktop::setUpAfterApplication();
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setStyle(new PlainButtonsStyle);

    Form1 form;
    form.show();
    prepareMessageBoxesAfterFirstPaint(&form);
    // Some window managers leave a new tool window unfocused; the user types into it at once.
    form.activateWindow();
    return QApplication::exec();
}
