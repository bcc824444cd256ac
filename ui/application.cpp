// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"

#include "accessibleroles.h"
#include "heldkeys.h"
#include "messagebox.h"
#include "plainbuttonsstyle.h"

#include <QApplication>

void setUpApplication()
{
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setStyle(new PlainButtonsStyle);
    installAccessibleRoles();
    installHeldKeyRule();
}
