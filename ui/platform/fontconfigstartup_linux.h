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

    // Builds fontconfig's set of installed fonts with only those the program draws with, which
    // Qt then reads at the first text instead of every installed one (docs/performance.md), and
    // makes the configuration current. Call once the QApplication is made, before any text is
    // laid out.
    void keepOnlyTheFontsDrawn();

private:
    FcConfig *m_config;
    bool m_themeOnCommandLine;
};
