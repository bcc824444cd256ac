// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What every system shares in telling a key's repeats; desktop_*.cpp confirm the marked ones.

#include "desktop.h"
#include "systemkeys.h"

#include <QKeyEvent>

namespace Desktop {

KeyRepeats::KeyRepeats()
    : m_system(SystemKeys::make())
{}

KeyRepeats::~KeyRepeats() = default;

bool KeyRepeats::isRepeat(const QKeyEvent &event)
{
    if (event.type() == QEvent::KeyRelease && !event.isAutoRepeat()) {
        m_releasedKey = event.key();
        m_releaseTime = event.timestamp();
    }
    if (event.type() != QEvent::KeyPress)
        return false;
    if (event.isAutoRepeat())
        return m_system->confirmsRepeat(event);
    // X repeats a held key as a release and a press at one time, and Qt marks the pair only when
    // the press has already arrived as it reads the release. A person cannot press a key again in
    // the millisecond it came up. Events made by the program itself carry no time.
    return event.timestamp() != 0 && event.key() == m_releasedKey &&
           event.timestamp() == m_releaseTime;
}

} // namespace Desktop
