// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A quicker start for fontconfig, where Qt draws text through it.
#pragma once

#include <thread>

// Loads fontconfig's configuration before Qt does, on a thread of its own, while the application
// connects to the display. Qt's own FcInit() parses the configuration and then reads every file
// of conf.avail a second time only to collect their descriptions, which Qt never asks for; this
// loads it once. Make it before the QApplication, and wait() before anything lays out text.
// Does nothing where fontconfig is not used.
class FontConfigurationLoader
{
public:
    FontConfigurationLoader();
    ~FontConfigurationLoader() { wait(); }
    FontConfigurationLoader(const FontConfigurationLoader &) = delete;
    FontConfigurationLoader &operator=(const FontConfigurationLoader &) = delete;

    void wait();

private:
    std::thread m_thread;
};
