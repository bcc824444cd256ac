// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told the program's windows are.
#pragma once

// The calculator window is a frame, named by its caption, and each message box a modal alert, where
// Qt would call the window a filler and leave the box's modality out. The box's text is its
// label's alone: a screen reader reads an alert's description and its labels, one after the other.
// Installs this once for the whole program; later calls do nothing.
void installAccessibleRoles();
