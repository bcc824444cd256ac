// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A quicker start for fontconfig, where Qt draws text through it.
#pragma once

// Loads fontconfig's configuration before Qt does. Qt's own FcInit() parses the configuration
// and then reads every file of conf.avail a second time only to collect their descriptions,
// which Qt never asks for; this loads it once. Call before the QApplication is made, with the
// command line as main() has it (Qt takes the platform theme named there out of it). Does
// nothing where fontconfig is not used.
void loadFontConfiguration(int argc, char *argv[]);

// Leaves in fontconfig's set of installed fonts only those the program draws with: the face of
// the desktop's font, as the platform theme names it, and the faces fontconfig falls back to
// for the characters typed from a Latin or a Russian layout that it lacks. Qt reads and
// registers every installed font at the first text, at a cost that grows with their number;
// the window's Garamond is the program's own and is added apart. Under a platform theme that
// may give the widgets fonts by other ways, nothing is left out. Call after the QApplication is
// made, before any text is laid out. Does nothing where fontconfig is not used.
void keepOnlyTheFontsDrawn();
