// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// openmutex NAME: opens the named mutex to wait on it, as an installer of another session does.
// Exits 0 when it exists, 2 when it does not, 1 when it cannot be opened otherwise. Lets a test see
// which namespace a running Velmora's mutex is in.

#include <windows.h>

int main()
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count != 2)
        return 3;
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, arguments[1]);
    if (mutex) {
        CloseHandle(mutex);
        return 0;
    }
    return GetLastError() == ERROR_FILE_NOT_FOUND ? 2 : 1;
}
