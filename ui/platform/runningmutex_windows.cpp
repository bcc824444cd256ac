// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runningmutex_windows.h"

#include <windows.h>

void holdRunningMutex()
{
    // Never closed: Windows closes the handle when the process ends, however it ends. A second
    // instance opens the same mutex, which is all it needs.
    CreateMutexW(nullptr, FALSE, VELMORA_RUNNING_MUTEX);
}
