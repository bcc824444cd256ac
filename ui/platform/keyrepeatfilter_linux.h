// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The repeats of a held key that Qt passes on as new presses.
#pragma once

// X repeats a held key as a release and a press at one time. Qt marks the pair as auto-repeated
// only when the press has already arrived as it reads the release; otherwise the buttons would
// take the press as a new one. Drops such presses for the whole program on X (Linux); later calls
// do nothing.
void dropUnmarkedKeyRepeats();
