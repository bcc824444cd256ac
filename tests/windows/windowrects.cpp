// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// windowrects CAPTION: prints "left top right bottom", one a line, of every visible top-level
// window with that caption, in the screen's pixels, as Windows itself has it (the frame that the
// desktop window manager knows, or else the window's rectangle). Exits 1 when there is none. Lets
// a test see where a program placed its windows, at any scale.

#include "windowsearch.h"

#include <cstdio>
#include <dwmapi.h>

namespace {

struct Search
{
    const wchar_t *caption;
    std::string lines;
};

BOOL CALLBACK addWindow(HWND window, LPARAM data)
{
    auto *search = reinterpret_cast<Search *>(data);
    wchar_t caption[256] = {};
    GetWindowTextW(window, caption, 256);
    if (!IsWindowVisible(window) || std::wstring(caption) != search->caption)
        return TRUE;
    RECT rect{};
    if (FAILED(DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &rect, sizeof rect)))
        GetWindowRect(window, &rect);
    char line[64];
    std::snprintf(line, sizeof line, "%ld %ld %ld %ld\n", rect.left, rect.top, rect.right,
                  rect.bottom);
    search->lines += line;
    return TRUE;
}

} // namespace

int main()
{
    // In the screen's pixels, not scaled for a program that knows no scale.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const wchar_t *caption = captionArgument();
    if (!caption)
        return 2;
    Search search{caption, {}};
    EnumWindows(addWindow, reinterpret_cast<LPARAM>(&search));
    printUtf8(std::string_view(search.lines));
    return search.lines.empty() ? 1 : 0;
}
