// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "numberconversion.h"

#include "calculationfailure.h"

#include <cmath>

namespace {

// Where the decimal separator is a comma and the point groups nothing (ru_RU, fr_FR; not
// de_DE), a point can only be meant as the decimal separator: "1.5" is read as "1,5". Such
// texts were never numbers there, so no number changes its value. "1.000" becomes "1,000",
// which is 1 there as it is in en_US. A text that also holds a comma is left as it is, and the
// locale rejects its point: which of the two marks the fraction cannot be told.
QString withDecimalPointAsComma(const QString &text, const QLocale &locale)
{
    if (locale.decimalPoint() != u"," || locale.groupSeparator() == u"." || !text.contains(u'.') ||
        text.contains(u','))
        return text;
    return QString(text).replace(u'.', u',');
}

} // namespace

double ParseNumber(const QString &text, const QLocale &locale)
{
    bool ok = false;
    const double value = locale.toDouble(withDecimalPointAsComma(text, locale), &ok);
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
