// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A double compared bit for bit. QCOMPARE on plain doubles is fuzzy (it takes 50.0000000000001
// for 50 and 5e-324 for 0); the calculation's arithmetic is fixed, so its results are compared
// exactly: QCOMPARE(Exactly(actual), Exactly(expected)). -0 and 0 differ, and NaN equals only
// a NaN with the same bits.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <bit>

struct Exactly
{
    // Spelled out for clang (clang-tidy), which before version 16 cannot initialise an aggregate
    // from parentheses as in Exactly(value).
    constexpr explicit Exactly(double exact)
        : value(exact)
    {}

    double value;

    friend bool operator==(Exactly a, Exactly b)
    {
        return std::bit_cast<quint64>(a.value) == std::bit_cast<quint64>(b.value);
    }
};

// Found by QCOMPARE through argument-dependent lookup: 17 significant digits tell every double
// apart, and the bits show the sign of a zero and the payload of a NaN.
inline char *toString(Exactly exact)
{
    const QByteArray text = QByteArray::number(exact.value, 'g', 17)
                                .append(" (bits 0x")
                                .append(QByteArray::number(std::bit_cast<quint64>(exact.value), 16))
                                .append(')');
    return qstrdup(text.constData());
}
