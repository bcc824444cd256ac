// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A quicker start for fontconfig, through which Qt draws text on Linux.
#pragma once

#include <fontconfig/fontconfig.h>

class FontconfigStartup
{
public:
    // Loads fontconfig's configuration before Qt does. Qt's own FcInit() parses the configuration
    // and then reads every file of conf.avail a second time only to collect their descriptions,
    // which Qt never asks for; this parses it once. Make it before the QApplication, with the
    // command line as main() has it (Qt takes the platform theme named there out of it).
    FontconfigStartup(int argc, char *argv[]);
    ~FontconfigStartup();
    FontconfigStartup(const FontconfigStartup &) = delete;
    FontconfigStartup &operator=(const FontconfigStartup &) = delete;
    FontconfigStartup(FontconfigStartup &&) = delete;
    FontconfigStartup &operator=(FontconfigStartup &&) = delete;

    // Builds fontconfig's set of installed fonts, once, and makes the configuration current. The
    // set holds only the fonts the program draws with: the face of the desktop's font, as the
    // platform theme names it, and the faces fontconfig falls back to for the characters typed
    // from a Latin or a Russian layout that it lacks. Qt reads and registers every installed font
    // at the first text, at a cost that grows with their number; the window's Garamond is the
    // program's own and is added apart. Under a platform theme that may give the widgets fonts by
    // other ways, nothing is left out. Call once the QApplication is made, before any text is laid
    // out.
    void keepOnlyTheFontsDrawn();

private:
    FcConfig *m_config;
    bool m_themeOnCommandLine;
};
