// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// windowtexts CAPTION: prints, one a line in UTF-8, the texts of every visible top-level window
// with that caption and of all their child windows (labels, buttons, edit boxes), as the user reads
// them. Exits 1 when no such window is shown. Lets a test read an installer's pages from outside,
// as a screen reader would.

#include <string>
#include <windows.h>

namespace {

struct Search
{
    const wchar_t *caption;
    std::wstring texts;
    bool found = false;
};

std::wstring textOf(HWND window)
{
    wchar_t text[4096] = {};
    DWORD_PTR copied = 0;
    // Sent, not read from the window's record: controls of another process answer WM_GETTEXT.
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        2000, &copied);
    return std::wstring(text, copied);
}

BOOL CALLBACK addChild(HWND child, LPARAM search)
{
    if (IsWindowVisible(child)) {
        const std::wstring text = textOf(child);
        if (!text.empty())
            reinterpret_cast<Search *>(search)->texts += text + L"\n";
    }
    return TRUE;
}

BOOL CALLBACK addTopLevel(HWND window, LPARAM data)
{
    auto *search = reinterpret_cast<Search *>(data);
    const std::wstring caption = textOf(window);
    if (IsWindowVisible(window) && caption.starts_with(search->caption)) {
        search->found = true;
        search->texts += caption + L"\n";
        EnumChildWindows(window, addChild, data);
    }
    return TRUE;
}

} // namespace

int main()
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count != 2)
        return 2;
    Search search{arguments[1], {}};
    EnumWindows(addTopLevel, reinterpret_cast<LPARAM>(&search));
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, search.texts.data(), static_cast<int>(search.texts.size()),
                            nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, search.texts.data(), static_cast<int>(search.texts.size()),
                        utf8.data(), size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()),
              &written, nullptr);
    return search.found ? 0 : 1;
}
