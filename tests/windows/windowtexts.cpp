// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// windowtexts CAPTION: prints, one a line in UTF-8, the texts of every visible top-level window
// with that caption and of all their child windows (labels, buttons, edit boxes), as the user reads
// them. Exits 1 when no such window is shown. Lets a test read an installer's pages from outside,
// as a screen reader would.

#include "windowsearch.h"

namespace {

struct Search
{
    const wchar_t *caption;
    std::wstring texts;
    bool found = false;
};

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
    const wchar_t *caption = captionArgument();
    if (!caption)
        return 2;
    Search search{caption, {}};
    EnumWindows(addTopLevel, reinterpret_cast<LPARAM>(&search));
    printUtf8(std::wstring_view(search.texts));
    return search.found ? 0 : 1;
}
