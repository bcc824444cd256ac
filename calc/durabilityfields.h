// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the durability calculation needs from the window: the two fields and a message box.
#pragma once

#include <QString>

enum class Field {
    Current, // the left field, current durability
    Maximum, // the right field, maximum durability
};

class DurabilityFields
{
public:
    virtual ~DurabilityFields() = default;

    virtual QString text(Field field) const = 0;
    virtual void setText(Field field, const QString &text) = 0;
    // Returns when the user has dismissed the message.
    virtual void showMessage(const QString &text) = 0;
};
