// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "numberconversion.h"

#include "calculationfailure.h"

#include <charconv>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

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

// QLocale takes the upper-case Latin "E" in every locale whose own exponent mark is a letter, and
// the lower-case one only where that mark is a Latin "e" (uk_UA writes a Cyrillic "Е"). Where the
// mark is more than a letter (ar_EG "اس" or "أس", fa_IR "×۱۰^"), Qt 6.4 reads only the Latin "E"
// and Qt 6.8 only the locale's mark: the text is written with the Latin one here, and
// withOwnExponent() gives the other reading.
QString withLatinExponent(const QString &text, const QLocale &locale)
{
    if (locale.exponential().compare(u"e", Qt::CaseInsensitive) == 0)
        return text;
    return QString(text).replace(locale.exponential(), u"E"_s).replace(u'e', u'E');
}

QString withOwnExponent(const QString &text, const QLocale &locale)
{
    return QString(text).replace(u'E', locale.exponential());
}

// The value of a digit that QLocale reads in the locale (an ASCII one or the locale's own), else
// -1.
int digitValue(QChar character, const QLocale &locale)
{
    if (character >= u'0' && character <= u'9')
        return character.unicode() - u'0';
    const QString zero = locale.zeroDigit();
    const int value = character.unicode() - zero.front().unicode();
    return zero.size() == 1 && value >= 0 && value <= 9 ? value : -1;
}

// QLocale refuses a number whose magnitude lies below the normal doubles ("2e-324", "1e-400")
// just as it refuses text that is no number. Such a text has the form of a number: QLocale reads
// it with every digit a zero. Its value is then the correctly rounded one of std::from_chars,
// which knows no locale (strtod follows setlocale) and reads the number in its C form.
std::optional<double> readRefusedNumber(const QString &text, const QLocale &locale)
{
    QString zeros = text;
    for (QChar &character : zeros) {
        if (digitValue(character, locale) >= 0)
            character = u'0';
    }
    bool ok = false;
    if (locale.toDouble(zeros, &ok) != 0 || !ok)
        return std::nullopt;

    QString plain = text.trimmed();
    plain.replace(locale.exponential(), u"e"_s, Qt::CaseInsensitive).replace(u'E', u'e');
    plain.replace(locale.negativeSign(), u"-"_s).replace(u'\u2212', u'-');
    plain.replace(locale.positiveSign(), u""_s).remove(locale.groupSeparator()).remove(u' ');
    plain.replace(locale.decimalPoint(), u"."_s);
    for (QChar &character : plain) {
        if (const int value = digitValue(character, locale); value >= 0)
            character = QChar(u'0' + value);
    }
    const QByteArray c = plain.toLatin1();
    double value = 0;
    const auto [end, error] = std::from_chars(c.constBegin(), c.constEnd(), value);
    if (end != c.constEnd())
        return std::nullopt;
    // A range error leaves the value as it was. QLocale reports a number beyond the double
    // range as infinite, so here it is one that rounds to zero.
    if (error == std::errc::result_out_of_range)
        return c.startsWith('-') ? -0.0 : 0.0;
    if (error != std::errc())
        return std::nullopt;
    return value;
}

// The number that QLocale reads in the text, or that rounds to zero or the smallest subnormal
// (readRefusedNumber), else none; a number beyond the double range throws.
std::optional<double> readNumber(const QString &text, const QLocale &locale)
{
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (ok && std::isfinite(value))
        return value;
    // QLocale reports a number beyond the double range as a failure with an infinite value;
    // "inf" and "nan" it accepts, but no user means them as a durability.
    if (ok)
        return std::nullopt;
    if (std::isinf(value))
        throw NumberFailure(FailureKind::Overflow);
    return readRefusedNumber(text, locale);
}

} // namespace

double ParseNumber(const QString &text, const QLocale &locale)
{
    const QString number = withLatinExponent(withDecimalPointAsComma(text, locale), locale);
    if (const std::optional<double> value = readNumber(number, locale))
        return *value;
    if (number.contains(u'E')) {
        if (const std::optional<double> value = readNumber(withOwnExponent(number, locale), locale))
            return *value;
    }
    throw NumberFailure(FailureKind::TypeMismatch);
}

QString FormatNumber(double value, const QLocale &locale)
{
    QLocale numbers = locale;
    numbers.setNumberOptions(numbers.numberOptions() | QLocale::OmitGroupSeparator);
    return numbers.toString(value, 'g', 15);
}
