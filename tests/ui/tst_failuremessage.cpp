// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "failuremessage.h"
#include "messagetexts.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(CalculationFailure)

class TestFailureMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void message_data();
    void message();
};

void TestFailureMessage::message_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<CalculationFailure>("failure");
    QTest::addColumn<QString>("message");

    const auto mismatch = FailureKind::TypeMismatch;
    const auto overflow = FailureKind::Overflow;
    // clang-format off
    QTest::newRow("current, ru") << "ru_RU" << CalculationFailure{mismatch, Field::Current}
        << MessageText::CurrentNotANumber.toString();
    QTest::newRow("maximum, ru") << "ru_RU" << CalculationFailure{mismatch, Field::Maximum}
        << MessageText::MaximumNotANumber.toString();
    QTest::newRow("both empty, ru") << "ru_RU" << CalculationFailure{mismatch, Field::Maximum, true}
        << MessageText::BothEmpty.toString();
    QTest::newRow("current, en") << "en_US" << CalculationFailure{mismatch, Field::Current}
        << u"В левом поле (текущая прочность) должно быть число, например 12 или 1.5."_s;
    QTest::newRow("maximum, en") << "en_US" << CalculationFailure{mismatch, Field::Maximum}
        << u"В правом поле (максимальная прочность) должно быть число, например 12 или 1.5."_s;
    QTest::newRow("both empty, en") << "en_US" << CalculationFailure{mismatch, Field::Maximum, true}
        << u"Оба поля пусты. В левом поле (текущая прочность) и в правом (максимальная прочность) должны быть числа, например 12 или 1.5."_s;
    QTest::newRow("current too large") << "ru_RU" << CalculationFailure{overflow, Field::Current}
        << MessageText::CurrentTooLarge.toString();
    QTest::newRow("maximum too large") << "en_US" << CalculationFailure{overflow, Field::Maximum}
        << MessageText::MaximumTooLarge.toString();
    // clang-format on
}

void TestFailureMessage::message()
{
    QFETCH(QString, locale);
    QFETCH(CalculationFailure, failure);
    QFETCH(QString, message);

    QCOMPARE(FailureMessage(failure, QLocale(locale)), message);
}

QTEST_APPLESS_MAIN(TestFailureMessage)
#include "tst_failuremessage.moc"
