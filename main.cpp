// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "displayplatform.h"
#include "fontconfigstartup.h"
#include "form1.h"
#include "messagebox.h"
#include "messageboxwarmup.h"
#include "plainbuttonsstyle.h"

#include <QApplication>

#ifdef _WIN32
#include "runningmutex.h"
#endif

int main(int argc, char *argv[])
{
#ifdef _WIN32
    holdRunningMutex();
#endif
    chooseDisplayPlatform();
    loadFontConfiguration(argc, argv);
    QApplication application(argc, argv);
    keepOnlyTheFontsDrawn();
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setStyle(new PlainButtonsStyle);

    Form1 form;
    form.show();
    prepareMessageBoxesAfterFirstPaint(&form);
    // Some window managers leave a new tool window unfocused; the user types into it at once.
    form.activateWindow();
    return QApplication::exec();
}
