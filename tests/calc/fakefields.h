// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Two fields and a message box in memory, recording every write and message in order.
#pragma once

#include "durabilityfields.h"

#include <QStringList>

class FakeFields : public DurabilityFields
{
public:
    FakeFields(const QString &current, const QString &maximum)
        : m_texts{current, maximum}
    {}

    QString text(Field field) const override { return m_texts[index(field)]; }
    void setText(Field field, const QString &text) override
    {
        m_texts[index(field)] = text;
        events << (field == Field::Current ? QStringLiteral("Current ")
                                           : QStringLiteral("Maximum ")) +
                      text;
    }
    void showMessage(const QString &text) override { events << QStringLiteral("message ") + text; }

    QStringList events;

private:
    static int index(Field field) { return field == Field::Current ? 0 : 1; }
    QString m_texts[2];
};
