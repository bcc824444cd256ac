// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a key held down does, the same for the whole program and on every system.
#pragma once

// Text controls take a held key's repeats, as everywhere. A button acts once for the hold of
// Return, Enter or Space that reached it: a held key opens one box, which the same hold cannot
// close, and the box's OK button closes it at a new press, whose own hold then does nothing more.
// A press of another key counts as new, even marked as a repeat. The platform layer tells which
// presses repeat a held key. Installs this for the whole program; call once, after the
// QApplication is made.
void installHeldKeyRule();
