// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A long session of the real window: results, repairs, errors and the about box, one after
// another. Under the sanitizer build it also shows that nothing leaks.
#include "application.h"
#include "form1.h"
#include "messageboxcatcher.h"
#include "messagetexts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication(); }
    void thousandClicks();
};

void TestSession::thousandClicks()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *current = form.findChild<QLineEdit *>(u"Text1"_s);
    auto *maximum = form.findChild<QLineEdit *>(u"Text2"_s);
    auto *calculate = form.findChild<QPushButton *>(u"Command1"_s);
    auto *info = form.findChild<QPushButton *>(u"Command2"_s);
    MessageBoxCatcher boxes;

    struct Step
    {
        QString current, maximum;
        QPushButton *button;
        QString message;
    };
    const QList<Step> steps{
        {u"5"_s, u"10"_s, calculate, u"50"_s},
        {u"0"_s, u"10"_s, calculate, u"45"_s},
        {u""_s, u""_s, calculate, MessageText::BothEmpty.toString()},
        {u"1"_s, u"1,5"_s, calculate, u"1,375"_s},
        {u"7"_s, u"7"_s, info, MessageText::About.toString()},
        {u"abc"_s, u"1e200"_s, calculate, MessageText::MaximumTooLarge.toString()},
        {u"0"_s, u"1"_s, calculate, u"0"_s},
        {u"пять"_s, u"10"_s, calculate, MessageText::CurrentNotANumber.toString()},
    };
    const int clicks = 1000;
    for (int click = 0; click < clicks; ++click) {
        const Step &step = steps[click % steps.size()];
        current->setText(step.current);
        maximum->setText(step.maximum);
        QTest::mouseClick(step.button, Qt::LeftButton);
        QCOMPARE(boxes.seen.size(), click + 1);
        QCOMPARE(boxes.seen.constLast().text, step.message);
    }
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
