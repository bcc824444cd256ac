// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a key held down does, the same for the whole program and on every system.
#pragma once

// Fields take a held key's repeats; a button acts once for each hold of Return, Enter or Space
// (docs/desktops.md). Call once, after the QApplication is made.
void installHeldKeyRule();
