// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What each system adds to telling a key's repeats: desktop_linux.cpp and desktop_windows.cpp
// each make one.
#pragma once

#include "desktop.h"

class Desktop::KeyRepeats::SystemKeys
{
public:
    static std::unique_ptr<SystemKeys> make();
    virtual ~SystemKeys() = default;

    // Whether a press that Qt marks as a repeat is one.
    virtual bool confirmsRepeat(const QKeyEvent &press) const = 0;
};
