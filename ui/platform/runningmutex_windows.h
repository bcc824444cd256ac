// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: tells the installer and the uninstaller that Velmora runs.
#pragma once

// Creates the named mutex VELMORA_RUNNING_MUTEX, which the process holds until it ends; the
// installer and the uninstaller open it to learn that a Velmora still has its files open.
void holdRunningMutex();
