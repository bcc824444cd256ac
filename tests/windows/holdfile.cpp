// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// holdfile PATH: opens the file sharing nothing, as a program that has it in use does, so that it
// cannot be deleted; writes "held" and keeps it until its input ends. Exits 1 when the file
// cannot be opened. Lets a test make an uninstall fail.

#include <windows.h>

int main()
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count != 2)
        return 2;
    HANDLE file = CreateFileW(arguments[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD done = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "held\n", 5, &done, nullptr);
    char line[16];
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), line, sizeof line, &done, nullptr) &&
           done > 0) {
    }
    CloseHandle(file);
    return 0;
}
