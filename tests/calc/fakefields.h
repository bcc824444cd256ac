// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Two fields and a message box in memory, recording every write and message in order.
#pragma once

#include "durabilityfields.h"

#include <QStringList>

#include <utility>

class FakeFields : public DurabilityFields
{
public:
    FakeFields(QString current, QString maximum)
        : m_current(std::move(current))
        , m_maximum(std::move(maximum))
    {}

    QString text(Field field) const override
    {
        return field == Field::Current ? m_current : m_maximum;
    }
    void setText(Field field, const QString &text) override
    {
        (field == Field::Current ? m_current : m_maximum) = text;
        events << (field == Field::Current ? QStringLiteral("Current ")
                                           : QStringLiteral("Maximum ")) +
                      text;
    }
    void showMessage(const QString &text) override { events << QStringLiteral("message ") + text; }

    QStringList events;

private:
    QString m_current;
    QString m_maximum;
};
