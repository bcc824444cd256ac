// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keyrepeatfilter_linux.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

class KeyRepeatFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            m_lastRelease = {key->key(), key->timestamp()};
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // A person cannot press a key again in the millisecond it came up. Events made by
            // the program itself carry no time.
            if (key->timestamp() != 0 && key->key() == m_lastRelease.key &&
                key->timestamp() == m_lastRelease.time)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct
    {
        int key = 0;
        quint64 time = 0;
    } m_lastRelease;
};

} // namespace

void dropUnmarkedKeyRepeats()
{
    static KeyRepeatFilter *const filter = [] {
        auto *created = new KeyRepeatFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(created);
        return created;
    }();
    Q_UNUSED(filter);
}
