// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// cuttexts CAPTION: prints, one a line in UTF-8, every text of a static control (a label) in the
// visible top-level windows with that caption that does not fit its control as Windows wraps it,
// drawn in the dialog font (MS Shell Dlg, 8 points) at the window's scale. Exits 1 when no such
// window is shown. Lets a test see that a page's labels are whole at any scale.

#include "windowsearch.h"

namespace {

struct Search
{
    const wchar_t *caption;
    std::wstring cut;
    bool found = false;
};

BOOL CALLBACK checkChild(HWND child, LPARAM data)
{
    wchar_t kind[32] = {};
    GetClassNameW(child, kind, 32);
    const std::wstring text = textOf(child);
    if (!IsWindowVisible(child) || std::wstring(kind) != L"Static" || text.empty())
        return TRUE;
    RECT room{};
    GetClientRect(child, &room);
    HDC dc = GetDC(child);
    HFONT font = CreateFontW(-MulDiv(8, static_cast<int>(GetDpiForWindow(child)), 72), 0, 0, 0,
                             FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Shell Dlg");
    HGDIOBJ before = SelectObject(dc, font);
    RECT needed{0, 0, room.right, 0};
    DrawTextW(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, before);
    DeleteObject(font);
    ReleaseDC(child, dc);
    if (needed.bottom > room.bottom || needed.right > room.right)
        reinterpret_cast<Search *>(data)->cut += text + L"\n";
    return TRUE;
}

BOOL CALLBACK checkTopLevel(HWND window, LPARAM data)
{
    auto *search = reinterpret_cast<Search *>(data);
    if (IsWindowVisible(window) && textOf(window).starts_with(search->caption)) {
        search->found = true;
        EnumChildWindows(window, checkChild, data);
    }
    return TRUE;
}

} // namespace

int main()
{
    // The window's own scale, not one virtualised for a program that knows none.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const wchar_t *caption = captionArgument();
    if (!caption)
        return 2;
    Search search{caption, {}};
    EnumWindows(checkTopLevel, reinterpret_cast<LPARAM>(&search));
    printUtf8(std::wstring_view(search.cut));
    return search.found ? 0 : 1;
}
