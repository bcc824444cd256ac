// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calculationfailure.h"
#include "exactdouble.h"
#include "numberconversion.h"

#include <QRandomGenerator>
#include <QTest>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::optional<FailureKind>)

class TestNumberConversion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void format_data();
    void format();
    void formatThenParseKeepsFifteenDigits_data();
    void formatThenParseKeepsFifteenDigits();
};

void TestNumberConversion::parse_data()
{
    // clang-format off
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<std::optional<FailureKind>>("failure");

    const std::optional<FailureKind> none;
    const auto mismatch = std::optional(FailureKind::TypeMismatch);
    const auto overflow = std::optional(FailureKind::Overflow);

    QTest::newRow("whole") << "C" << "5" << 5.0 << none;
    QTest::newRow("spaces around") << "en_US" << "  10 " << 10.0 << none;
    QTest::newRow("point decimal") << "en_US" << "1.5" << 1.5 << none;
    QTest::newRow("comma decimal") << "ru_RU" << "1,5" << 1.5 << none;
    QTest::newRow("negative") << "en_US" << "-3" << -3.0 << none;
    QTest::newRow("minus sign") << "ru_RU" << u"\u22122,5"_s << -2.5 << none;
    QTest::newRow("exponent") << "en_US" << "1e3" << 1000.0 << none;
    QTest::newRow("group separator") << "ru_RU" << u"1\u00a0000"_s << 1000.0 << none;
    QTest::newRow("near the limit") << "C" << "1.7e308" << 1.7e308 << none;
    QTest::newRow("subnormal") << "C" << "5e-324" << 5e-324 << none;
    for (const char *zero : {"0", "00", "0.0"})
        QTest::addRow("zero %s", zero) << "en_US" << zero << 0.0 << none;
    // The sign of a zero is kept; it shows nowhere, as every zero is written 0.
    QTest::newRow("zero -0") << "en_US" << "-0" << -0.0 << none;
    QTest::newRow("comma zero") << "ru_RU" << "0,0" << 0.0 << none;

    // A point where the comma is the decimal separator and the point groups nothing.
    QTest::newRow("point in comma locale") << "ru_RU" << "1.5" << 1.5 << none;
    QTest::newRow("point in French") << "fr_FR" << "2.25" << 2.25 << none;
    QTest::newRow("point with exponent") << "ru_RU" << u"\u22121.5e3"_s << -1500.0 << none;
    QTest::newRow("point after a group") << "ru_RU" << "1 000.5" << 1000.5 << none;
    QTest::newRow("point is never a group") << "ru_RU" << "1.000" << 1.0 << none;
    QTest::newRow("comma after a group") << "ru_RU" << "1 000,5" << 1000.5 << none;
    QTest::newRow("point group, comma decimal") << "ru_RU" << "1.000,5" << 0.0 << mismatch;
    QTest::newRow("comma group, point decimal") << "ru_RU" << "1,000.5" << 0.0 << mismatch;
    QTest::newRow("two points") << "ru_RU" << "1.2.3" << 0.0 << mismatch;
    // Where the point groups thousands it stays a group separator.
    QTest::newRow("de comma decimal") << "de_DE" << "1,5" << 1.5 << none;
    QTest::newRow("de point not in a group") << "de_DE" << "1.5" << 0.0 << mismatch;
    QTest::newRow("de point group") << "de_DE" << "1.000" << 1000.0 << none;
    QTest::newRow("de point group, comma decimal") << "de_DE" << "1.000,5" << 1000.5 << none;
    QTest::newRow("de space group") << "de_DE" << "1 000,5" << 0.0 << mismatch;
    // Where the point is the decimal separator nothing changes.
    QTest::newRow("en comma group, point decimal") << "en_US" << "1,000.5" << 1000.5 << none;
    QTest::newRow("en point group, comma decimal") << "en_US" << "1.000,5" << 0.0 << mismatch;
    QTest::newRow("en space group") << "en_US" << "1 000,5" << 0.0 << mismatch;

    QTest::newRow("empty") << "en_US" << "" << 0.0 << mismatch;
    QTest::newRow("blank") << "en_US" << "   " << 0.0 << mismatch;
    QTest::newRow("letters") << "ru_RU" << u"пять"_s << 0.0 << mismatch;
    QTest::newRow("number then word") << "ru_RU" << u"5 штук"_s << 0.0 << mismatch;
    QTest::newRow("comma in point locale") << "en_US" << "1,5" << 0.0 << mismatch;
    QTest::newRow("two numbers") << "C" << "1 2" << 0.0 << mismatch;
    QTest::newRow("hexadecimal") << "C" << "0x10" << 0.0 << mismatch;
    QTest::newRow("bare exponent") << "C" << "1e" << 0.0 << mismatch;
    for (const char *nonFinite : {"nan", "NaN", "-nan", "inf", "-inf", "+inf", "Infinity"})
        QTest::addRow("non-finite %s", nonFinite) << "en_US" << nonFinite << 0.0 << mismatch;

    // Where the locale writes another exponent mark (uk_UA: a Cyrillic "Е") the Latin one is read too.
    QTest::newRow("uk Latin e") << "uk_UA" << "1e3" << 1000.0 << none;
    QTest::newRow("uk Latin E") << "uk_UA" << "1E3" << 1000.0 << none;
    QTest::newRow("uk Cyrillic e") << "uk_UA" << u"1\u04353"_s << 1000.0 << none;
    QTest::newRow("uk own mark") << "uk_UA" << u"\u22121,5\u0415200"_s << -1.5e200 << none;
    QTest::newRow("uk large") << "uk_UA" << "1e200" << 1e200 << none;
    QTest::newRow("uk too large") << "uk_UA" << "1e400" << 0.0 << overflow;
    QTest::newRow("uk bare exponent") << "uk_UA" << "1e" << 0.0 << mismatch;
    QTest::newRow("uk word") << "uk_UA" << u"\u0435\u0440\u0430"_s << 0.0 << mismatch;
    // Where the mark is more than a letter (ar_EG, fa_IR), the Latin one is read too, and so is
    // the mark as this Qt writes it.
    QTest::newRow("ar Latin E") << "ar_EG" << u"\u0661E4"_s << 10000.0 << none;
    QTest::newRow("ar Latin e, Latin digits") << "ar_EG" << "1e4" << 10000.0 << none;
    QTest::newRow("ar own mark") << "ar_EG" << u"\u0661"_s + QLocale(u"ar_EG"_s).exponential() + u"\u0664"_s << 10000.0 << none;
    QTest::newRow("ar too large") << "ar_EG" << "1e400" << 0.0 << overflow;
    QTest::newRow("fa Latin e") << "fa_IR" << u"\u06F1e\u06F4"_s << 10000.0 << none;

    // Below the smallest double a number rounds as IEEE rounding has it: to the smallest
    // subnormal from just above half of it, else to a zero that keeps the sign.
    const double smallest = std::numeric_limits<double>::denorm_min();
    QTest::newRow("underflow") << "C" << "2e-324" << 0.0 << none;
    QTest::newRow("underflow negative") << "C" << "-2e-324" << -0.0 << none;
    QTest::newRow("just below half the smallest") << "ru_RU" << "2,4703282292062327e-324" << 0.0 << none;
    QTest::newRow("just above half the smallest") << "ru_RU" << "2,4703282292062328e-324" << smallest << none;
    QTest::newRow("far below") << "en_US" << "1e-400" << 0.0 << none;
    QTest::newRow("far below, minus sign") << "ru_RU" << u"\u22121e-400"_s << -0.0 << none;
    QTest::newRow("uk below") << "uk_UA" << u"1\u0415-400"_s << 0.0 << none;
    QTest::newRow("below, no exponent") << "ru_RU" << u"0,"_s + QString(323, u'0') + u"2"_s << 0.0 << none;
    QTest::newRow("below, grouped") << "ru_RU" << "1 000e-400" << 0.0 << none;
    // The form still counts where the digits would round to nothing.
    QTest::newRow("below, bad group") << "ru_RU" << "1 00e-400" << 0.0 << mismatch;
    QTest::newRow("below, two points") << "en_US" << "1.0.0e-400" << 0.0 << mismatch;
    QTest::newRow("below, then a word") << "en_US" << "1e-400 x" << 0.0 << mismatch;
    QTest::newRow("below, comma in point locale") << "en_US" << "1,5e-400" << 0.0 << mismatch;
    QTest::newRow("below, the locale's digits") << "ar_EG" << u"\u0661e-400"_s << 0.0 << none;
    QTest::newRow("below, another locale's digits") << "en_US" << u"\u0661e-400"_s << 0.0 << mismatch;

    QTest::newRow("too large") << "en_US" << "1e400" << 0.0 << overflow;
    QTest::newRow("too large negative") << "ru_RU" << "-1e400" << 0.0 << overflow;
    QTest::newRow("just above the range") << "C" << "1.8e308" << 0.0 << overflow;
    // clang-format on
}

void TestNumberConversion::parse()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(std::optional<FailureKind>, failure);

    try {
        const double parsed = ParseNumber(text, QLocale(locale));
        QVERIFY2(!failure, "expected a failure");
        QCOMPARE(Exactly(parsed), Exactly(value));
    } catch (const NumberFailure &caught) {
        QVERIFY2(failure, caught.what());
        QCOMPARE(caught.kind(), *failure);
    }
}

void TestNumberConversion::format_data()
{
    // clang-format off
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole") << "ru_RU" << 9.0 << "9";
    QTest::newRow("large whole, no groups") << "en_US" << 1234567.0 << "1234567";
    QTest::newRow("comma decimal") << "ru_RU" << 1.375 << "1,375";
    QTest::newRow("point decimal") << "en_US" << 1.375 << "1.375";
    QTest::newRow("negative") << "ru_RU" << -2.5 << "-2,5";
    QTest::newRow("negative zero") << "ru_RU" << -0.0 << "0";
    QTest::newRow("rounding residue hidden") << "ru_RU" << 1.1 * 0.05 << "0,055";
    QTest::newRow("fifteen digits") << "en_US" << 0.1 + 0.2 << "0.3";
    QTest::newRow("huge") << "en_US" << 1.62e308 << "1.62E+308";
    // clang-format on
}

void TestNumberConversion::format()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, text);

    QCOMPARE(FormatNumber(value, QLocale(locale)), text);
}

void TestNumberConversion::formatThenParseKeepsFifteenDigits_data()
{
    // clang-format off
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"C", "en_US", "ru_RU", "de_DE", "uk_UA"})
        QTest::newRow(locale) << locale;
    // clang-format on
}

void TestNumberConversion::formatThenParseKeepsFifteenDigits()
{
    QFETCH(QString, locale);
    const QLocale numbers(locale);
    // The double nearest to the text, by the standard library, which rounds correctly and knows
    // no locale.
    const auto nearestDouble = [&numbers](QString text) {
        text.replace(numbers.decimalPoint(), u"."_s);
        text.replace(numbers.negativeSign(), u"-"_s);
        text.replace(numbers.exponential(), u"e"_s);
        const QByteArray plain = text.toLatin1();
        double nearest = 0;
        std::from_chars(plain.constBegin(), plain.constEnd(), nearest);
        return nearest;
    };
    QRandomGenerator random(20261222);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns cover every magnitude; the top of the range rounds up past it.
        const auto value = std::bit_cast<double>(random.generate64());
        if (!std::isfinite(value) || std::abs(value) > 1e308)
            continue;
        const QString text = FormatNumber(value, numbers);
        const double back = ParseNumber(text, numbers);
        QVERIFY2(Exactly(back) == Exactly(nearestDouble(text)), qPrintable(text));
        // Loose on purpose: 15 digits keep a value to within 5e-15 of it, and how the last digit
        // of a half is rounded is the formatter's own (away from zero, where the standard library
        // rounds to even); the format rows pin the digits.
        QVERIFY2(std::abs(back - value) <= std::abs(value) * 1e-14, qPrintable(text));
    }
}

QTEST_GUILESS_MAIN(TestNumberConversion)
#include "tst_numberconversion.moc"
