// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"
#include "form1.h"
#include "messageboxwarmup.h"
#include "platform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Platform::Startup startup(argc, argv);
    QApplication application(argc, argv);
    startup.applicationMade();
    setUpApplication();

    Form1 form;
    form.show();
    prepareMessageBoxesAfterFirstPaint(&form);
    // Some window managers leave a new tool window unfocused; the user types into it at once.
    form.activateWindow();
    return QApplication::exec();
}
