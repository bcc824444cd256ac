// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "heldkeys.h"

#include "platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace {

bool clicksAButton(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

class HeldKeyRule : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool repeat = m_repeats.isRepeat(*key);
        if (event->type() != QEvent::KeyPress || !clicksAButton(key->key()) ||
            !qobject_cast<QAbstractButton *>(watched))
            return false;
        if (repeat && key->key() == m_actingKey)
            return true;
        m_actingKey = key->key();
        return false;
    }

private:
    Platform::KeyRepeats m_repeats;
    int m_actingKey = 0; // the key whose last new press reached a button
};

} // namespace

void installHeldKeyRule()
{
    qApp->installEventFilter(new HeldKeyRule(qApp));
}
