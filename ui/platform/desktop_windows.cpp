// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop.h"
#include "runningmutex_windows.h"

namespace Desktop {

void setUpBeforeApplication(int, char *[])
{
    holdRunningMutex();
}

void setUpAfterApplication() {}

// Qt::Tool gives a tool window (WS_EX_TOOLWINDOW): a close box only, no taskbar button.
void describeWindow(QWidget *) {}

// Windows marks every repeat, and its key messages' times are too coarse to tell a repeat by.
void dropUnmarkedKeyRepeats() {}

} // namespace Desktop
