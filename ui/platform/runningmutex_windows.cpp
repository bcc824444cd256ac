// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runningmutex_windows.h"

#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

void holdRunningMutex()
{
    // Everyone may open it to wait on it (SYNCHRONIZE), so that an installer in any session or
    // with any rights can see it; a second Velmora opens it with that right alone.
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;0x00100000;;;WD)", SDDL_REVISION_1,
                                                         &attributes.lpSecurityDescriptor, nullptr);
    // Never closed: Windows closes the handle when the process ends, however it ends.
    CreateMutexExW(&attributes, VELMORA_RUNNING_MUTEX, 0, SYNCHRONIZE);
    LocalFree(attributes.lpSecurityDescriptor);
}
