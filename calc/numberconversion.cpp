// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "numberconversion.h"

#include "calculationfailure.h"

#include <cmath>

double ParseNumber(const QString &text, const QLocale &locale)
{
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (ok && std::isfinite(value))
        return value;
    // QLocale reports a number beyond the double range as a failure with an infinite value;
    // "inf" and "nan" it accepts, but no user means them as a durability.
    if (!ok && std::isinf(value))
        throw NumberFailure(FailureKind::Overflow);
    throw NumberFailure(FailureKind::TypeMismatch);
}

QString FormatNumber(double value, const QLocale &locale)
{
    QLocale numbers = locale;
    numbers.setNumberOptions(numbers.numberOptions() | QLocale::OmitGroupSeparator);
    return numbers.toString(value, 'g', 15);
}
