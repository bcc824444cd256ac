// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "durability.h"
#include "exactdouble.h"
#include "fakefields.h"

#include <QTest>

#include <cfloat>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

// Runs the durability arithmetic and the whole Calculate command against tables of expected
// results. Qt Test calls each slot ending in _data first, then the slot of the same name once per
// row, which fetches its cells by column name. The arithmetic is called directly and compared bit
// for bit; the command works on a FakeFields, whose event list shows what was written and
// displayed, and in which order. The toString overloads give readable text when an optional result
// differs.
Q_DECLARE_METATYPE(std::optional<FailureKind>)
Q_DECLARE_METATYPE(std::optional<CalculationFailure>)

// Both found by QCOMPARE through argument-dependent lookup.
char *toString(const std::optional<FailureKind> &kind)
{
    // The exception is built just for its text and lives until the end of this statement, so the
    // text is copied before it goes. Qt Test releases the copy with delete[], which matches
    // qstrdup.
    return qstrdup(kind ? NumberFailure(*kind).what() : "success");
}

// Spells out kind, field and bothEmpty, the three members that operator== compares, so a mismatch
// in one of them shows in the test's output.
char *toString(const std::optional<CalculationFailure> &failure)
{
    if (!failure)
        return qstrdup("success");
    const QByteArray field = failure->field == Field::Current ? " in current" : " in maximum";
    const QByteArray empty = failure->bothEmpty ? ", both empty" : "";
    return qstrdup(QByteArray(NumberFailure(failure->kind).what() + field + empty).constData());
}

class TestDurability : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void totalDurability_data();
    void totalDurability();
    void calculateCommand_data();
    void calculateCommand();
    void repeatedClicks_data();
    void repeatedClicks();
};

// Cells follow the order of the addColumn calls. In the overflow rows the total is a mere filler,
// since totalDurability() compares it only where no failure is expected.
void TestDurability::totalDurability_data()
{
    // clang-format off
    QTest::addColumn<double>("current");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("total"); // when no failure is expected
    QTest::addColumn<std::optional<FailureKind>>("failure");

    // A cell must have exactly its column's type, so success and overflow are both held as
    // optionals; a bare std::nullopt has a type of its own.
    const std::optional<FailureKind> none;
    const auto overflow = std::optional(FailureKind::Overflow);
    // Full life (10 + 1) × 5 = 55, less the 10 − 5 = 5 already used up, gives 50.
    QTest::newRow("used item") << 5.0 << 10.0 << 50.0 << none;
    QTest::newRow("broken item") << 0.0 << 10.0 << 45.0 << none;
    QTest::newRow("repaired item") << 9.0 << 9.0 << 45.0 << none;
    QTest::newRow("last life") << 0.0 << 1.0 << 0.0 << none;
    // A current value above the maximum makes the used-up part negative, so it adds: 21 × 10 − (20
    // − 30) = 220.
    QTest::newRow("current above maximum") << 30.0 << 20.0 << 220.0 << none;
    QTest::newRow("fractional maximum") << 1.0 << 1.5 << 1.375 << none;
    // Negative input is computed like any other: (−3 + 1) × −1.5 = 3, and 3 − (−3 − 2) = 8.
    QTest::newRow("negative maximum") << 2.0 << -3.0 << 8.0 << none;
    // The four steps in this order, each rounded to a double: 80-bit intermediates give
    // 18295.46486328125 for the first, c + m × (m − 1) / 2 gives 3.2950000000000004 for the second.
    QTest::newRow("fractions in double precision") << 4373.0 << 167.36875 << 18295.464863281253 << none;
    QTest::newRow("fractions in the order of the steps") << 1.0 << 2.7 << 3.295000000000001 << none;
    // (0 + 1) × −0.5 is −0, and −0 − 0 stays −0; c + m × (m − 1) / 2 would give +0.
    QTest::newRow("zero from the steps in order") << -1.0 << -1.0 << -0.0 << none;
    // m + 1 rounds to m, and m is nothing beside p: the total is p, the double nearest 1.62e308.
    QTest::newRow("largest maximum") << 0.0 << 1.8e154 << 1.62e308 << none;
    // The product is about 1.9e154 × 0.95e154 = 1.805e308, just past the largest double, about
    // 1.798e308.
    QTest::newRow("maximum squared overflows") << 0.0 << 1.9e154 << 0.0 << overflow;
    QTest::newRow("negative maximum squared overflows") << 0.0 << -1.9e154 << 0.0 << overflow;
    // Halving gives a finite value of about 9e307; it is the multiplication by m + 1 that becomes
    // infinite.
    QTest::newRow("half of the maximum overflows") << 0.0 << DBL_MAX << 0.0 << overflow;
    QTest::newRow("current near the limit") << DBL_MAX << 0.0 << DBL_MAX << none;
    // The full life, about 5e307, is finite. Subtracting a used-up part of about −1.8e308 then
    // overflows in the last step.
    QTest::newRow("difference overflows") << DBL_MAX << 1e154 << 0.0 << overflow;
    // A NaN passes through the subtraction and fails the same isfinite check, so it is reported as
    // Overflow.
    QTest::newRow("not a number") << std::nan("") << 1.0 << 0.0 << overflow;
    // clang-format on
}

void TestDurability::totalDurability()
{
    QFETCH(double, current);
    QFETCH(double, maximum);
    QFETCH(double, total);
    QFETCH(std::optional<FailureKind>, failure);

    std::optional<FailureKind> raised;
    double computed = 0;
    try {
        computed = TotalDurability(current, maximum);
    } catch (const NumberFailure &caught) {
        raised = caught.kind();
    }
    // A mismatch here leaves the function, so after an unexpected exception the initial zero in
    // computed is never taken for a result.
    QCOMPARE(raised, failure);
    if (!failure)
        QCOMPARE(Exactly(computed), Exactly(total));
}

void TestDurability::calculateCommand_data()
{
    // clang-format off
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<std::optional<CalculationFailure>>("failure");

    const std::optional<CalculationFailure> none;
    const QStringList nothing;
    // A single message event also states that neither field was rewritten, since FakeFields
    // records each write.
    const auto shown = [](const char *total) {
        return QStringList{u"message "_s + QString::fromUtf8(total)};
    };
    // The order matters: the maximum is written first, then copied into the current field, and the
    // message comes last.
    const auto repairedTo = [](const char *text, const char *total) {
        const QString repaired = QString::fromUtf8(text);
        return QStringList{u"Maximum "_s + repaired, u"Current "_s + repaired,
                           u"message "_s + QString::fromUtf8(total)};
    };
    const auto failed = [](FailureKind kind, Field field, bool bothEmpty = false) {
        return std::optional(CalculationFailure{kind, field, bothEmpty});
    };
    const auto mismatch = FailureKind::TypeMismatch;
    const auto overflow = FailureKind::Overflow;

    QTest::newRow("used item") << "en_US" << "5" << "10" << shown("50") << none;
    QTest::newRow("spaces kept") << "en_US" << " 5 " << "10 " << shown("50") << none;
    QTest::newRow("broken item") << "en_US" << "0" << "10" << repairedTo("9", "45") << none;
    QTest::newRow("zero written 00") << "en_US" << "00" << "10" << repairedTo("9", "45") << none;
    // −0 compares equal to 0, so the item counts as broken and is repaired.
    QTest::newRow("negative zero") << "en_US" << "-0" << "10" << repairedTo("9", "45") << none;
    QTest::newRow("comma zero") << "ru_RU" << "0,0" << "10" << repairedTo("9", "45") << none;
    QTest::newRow("maximum rewritten") << "en_US" << "0" << "010" << repairedTo("9", "45") << none;
    QTest::newRow("last life") << "en_US" << "0" << "1" << repairedTo("0", "0") << none;
    // The repair has no lower bound: a maximum of 0 becomes −1.
    QTest::newRow("past the last life") << "en_US" << "0" << "0" << repairedTo("-1", "0") << none;
    QTest::newRow("current above maximum") << "en_US" << "30" << "20" << shown("220") << none;
    QTest::newRow("point fraction") << "en_US" << "1" << "1.5" << shown("1.375") << none;
    QTest::newRow("fractions in all 15 digits") << "en_US" << "4373" << "167.36875" << shown("18295.4648632813") << none;
    QTest::newRow("comma fraction") << "ru_RU" << "1" << "1,5" << shown("1,375") << none;
    QTest::newRow("fraction repaired") << "ru_RU" << "0" << "2,5" << repairedTo("1,5", "1,875") << none;
    QTest::newRow("point fraction, comma convention") << "ru_RU" << "1" << "1.5" << shown("1,375") << none;
    QTest::newRow("point fraction repaired in the convention") << "ru_RU" << "0" << "2.5" << repairedTo("1,5", "1,875") << none;
    // The box shows the total of the fields as they stood before the repair; the repaired fields
    // give another total in the digits shown (0.055, 0,7998, -0,00980000000000001).
    QTest::newRow("total before the repair") << "en_US" << "0" << "1.1" << repairedTo("0.1", "0.0550000000000002") << none;
    QTest::newRow("total before the repair, comma") << "ru_RU" << "0" << "1,86" << repairedTo("0,86", "0,799800000000001") << none;
    QTest::newRow("total before the repair, short") << "ru_RU" << "0" << "0,02" << repairedTo("-0,98", "-0,0098") << none;
    QTest::newRow("negative maximum") << "en_US" << "2" << "-3" << shown("8") << none;
    QTest::newRow("largest maximum repaired") << "C" << "0" << "1.8e154" << repairedTo("1.8e+154", "1.62e+308") << none;

    QTest::newRow("both empty") << "en_US" << "" << "" << nothing << failed(mismatch, Field::Maximum, true);
    // A no-break space counts as blank too, because trimmed() removes it.
    QTest::newRow("both blank") << "ru_RU" << "  " << u"\u00a0"_s << nothing << failed(mismatch, Field::Maximum, true);
    QTest::newRow("maximum empty, current bad") << "en_US" << "abc" << "" << nothing << failed(mismatch, Field::Maximum);
    QTest::newRow("maximum bad, current empty") << "en_US" << "" << "abc" << nothing << failed(mismatch, Field::Maximum);
    QTest::newRow("current empty") << "en_US" << "" << "10" << nothing << failed(mismatch, Field::Current);
    QTest::newRow("maximum empty") << "en_US" << "5" << "" << nothing << failed(mismatch, Field::Maximum);
    QTest::newRow("current has a word") << "ru_RU" << u"5 штук"_s << "10" << nothing << failed(mismatch, Field::Current);
    QTest::newRow("current is a word") << "ru_RU" << u"пять"_s << "10" << nothing << failed(mismatch, Field::Current);
    // QLocale accepts "nan" as a number; readNumber() turns it away, which makes it a mismatch and
    // not an overflow.
    QTest::newRow("current is nan") << "en_US" << "nan" << "10" << nothing << failed(mismatch, Field::Current);
    QTest::newRow("broken, maximum bad") << "en_US" << "0" << "abc" << nothing << failed(mismatch, Field::Maximum);
    QTest::newRow("current too large") << "en_US" << "1e400" << "10" << nothing << failed(overflow, Field::Current);
    QTest::newRow("maximum too large") << "en_US" << "5" << "1e400" << nothing << failed(overflow, Field::Maximum);
    // 1e200 converts without trouble, but its full life overflows while the maximum is still the
    // field being converted, so the maximum is blamed.
    QTest::newRow("maximum squared overflows") << "en_US" << "0" << "1e200" << nothing << failed(overflow, Field::Maximum);
    QTest::newRow("maximum overflow met before bad current") << "en_US" << "abc" << "1e200" << nothing << failed(overflow, Field::Maximum);
    const QString millionDigits(1000000, u'7');
    const QString millionLetters(1000000, u'x');
    // 999999 leading zeros and a 5 are still the number 5, so length alone must not cause a
    // failure.
    const QString millionCharacterFive = QString(999999, u'0') + u'5';
    QTest::newRow("million digits") << "en_US" << "5" << millionDigits << nothing << failed(overflow, Field::Maximum);
    QTest::newRow("million letters") << "ru_RU" << millionLetters << "10" << nothing << failed(mismatch, Field::Current);
    QTest::newRow("million characters of five") << "ru_RU" << millionCharacterFive << "10" << shown("50") << none;
    // Both fields convert, and the full life of 5e307 is finite. Adding about 1.7e308 overflows
    // after the current field has been read, so that field is named.
    QTest::newRow("total overflows") << "C" << "1.7e308" << "1e154" << nothing << failed(overflow, Field::Current);
    // clang-format on
}

void TestDurability::calculateCommand()
{
    QFETCH(QString, locale);
    QFETCH(QString, current);
    QFETCH(QString, maximum);
    QFETCH(QStringList, events);
    QFETCH(std::optional<CalculationFailure>, failure);

    FakeFields fields(current, maximum);
    QCOMPARE(CalculateCommand(fields, QLocale(locale)), failure);
    QCOMPARE(fields.events, events);
    // With no events expected, the texts must also be exactly as typed, spaces included.
    if (events.isEmpty()) {
        QCOMPARE(fields.text(Field::Current), current);
        QCOMPARE(fields.text(Field::Maximum), maximum);
    }
}

void TestDurability::repeatedClicks_data()
{
    // clang-format off
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("finalText");

    // The first click shows 55 − 10 = 45 and leaves 9 in both fields. Later clicks give 10 × 4.5 −
    // 0 = 45 and repair nothing, as the current value is no longer zero.
    QTest::newRow("repaired once") << "10" << QStringList{u"45"_s, u"45"_s, u"45"_s} << "9";
    // The fields go from 0 and 1 to 0 and 0, then to −1 and −1, where the repairs stop. The third
    // total is −0, expected to be shown as "0".
    QTest::newRow("repaired into negative") << "1" << QStringList{u"0"_s, u"0"_s, u"0"_s} << "-1";
    // clang-format on
}

void TestDurability::repeatedClicks()
{
    QFETCH(QString, maximum);
    QFETCH(QStringList, messages);
    QFETCH(QString, finalText);

    FakeFields fields(u"0"_s, maximum);
    QStringList shown;
    for (qsizetype click = 0; click < messages.size(); ++click) {
        QCOMPARE(CalculateCommand(fields, QLocale::c()), std::nullopt);
        // The message is the last event of a successful click, after any repair; cutting off its
        // prefix leaves the number shown.
        shown << fields.events.constLast().mid(QStringLiteral("message ").size());
    }
    QCOMPARE(shown, messages);
    QCOMPARE(fields.text(Field::Current), finalText);
    QCOMPARE(fields.text(Field::Maximum), finalText);
}

// The fields are in memory, so no GUI application or display is needed.
QTEST_GUILESS_MAIN(TestDurability)
#include "tst_durability.moc"
