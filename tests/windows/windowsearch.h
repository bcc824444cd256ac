// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the helper programs that look at another program's windows share: the caption they are
// given, a window's text, and printing in UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <windows.h>

// The one argument, CAPTION; nothing when there is not exactly one.
inline const wchar_t *captionArgument()
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    return count == 2 ? arguments[1] : nullptr;
}

inline std::wstring textOf(HWND window)
{
    wchar_t text[4096] = {};
    DWORD_PTR copied = 0;
    // Sent, not read from the window's record: controls of another process answer WM_GETTEXT.
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        2000, &copied);
    return std::wstring(text, copied);
}

inline void printUtf8(std::string_view utf8)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()),
              &written, nullptr);
}

inline void printUtf8(std::wstring_view text)
{
    const int length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), size, nullptr, nullptr);
    printUtf8(std::string_view(utf8));
}
