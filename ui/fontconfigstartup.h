// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A quicker start for fontconfig, where Qt draws text through it.
#pragma once

// Loads fontconfig's configuration before Qt does. Qt's own FcInit() parses the configuration
// and then reads every file of conf.avail a second time only to collect their descriptions,
// which Qt never asks for; this loads it once. Call before the QApplication is made. Does
// nothing where fontconfig is not used.
void loadFontConfiguration();
