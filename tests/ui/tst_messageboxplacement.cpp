// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messageboxplacement.h"

#include <QTest>

namespace {

// The calculator window's frame under openbox, the controls in its client area, and a total box.
const QMargins Frame(1, 20, 1, 1);
const QSize WindowFrame = QSize(162, 137).grownBy(Frame);
const QRect Fields = QRect(32, 8, 33, 25).united(QRect(88, 8, 33, 25));
const QRect Calculate(16, 40, 129, 49);
const QSize Box(242, 104);

QRect onScreen(const QRect &control, const QPoint &windowFrameTopLeft)
{
    return control.translated(windowFrameTopLeft + QPoint(Frame.left(), Frame.top()));
}

} // namespace

class TestMessageBoxPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placeMessageBox_data();
    void placeMessageBox();
    void screenSmallerThanTheBox();
};

void TestMessageBoxPlacement::placeMessageBox_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("window"); // its frame's top-left corner
    QTest::addColumn<QPoint>("box");    // the same of the box
    QTest::addColumn<bool>("coversCalculate");
    QTest::addColumn<bool>("coversWindow");

    const QRect small(0, 0, 640, 480);
    // clang-format off
    QTest::newRow("at its place") << QRect(0, 0, 1280, 1024) << QPoint(581, 290) << QPoint(542, 456) << false << false;
    QTest::newRow("second screen on the left") << QRect(-1280, 0, 1280, 1024) << QPoint(-700, 290) << QPoint(-739, 456) << false << false;
    QTest::newRow("panel at the top") << QRect(0, 30, 640, 450) << QPoint(238, 30) << QPoint(199, 196) << false << false;
    QTest::newRow("left edge") << small << QPoint(0, 161) << QPoint(0, 327) << false << false;
    QTest::newRow("right edge") << small << QPoint(476, 161) << QPoint(398, 327) << false << false;
    QTest::newRow("top edge") << small << QPoint(238, 0) << QPoint(199, 166) << false << false;
    QTest::newRow("bottom edge: above") << small << QPoint(238, 322) << QPoint(199, 210) << false << false;
    // Held up by the screen's bottom edge, the place below may come closer than the gap, but not
    // onto the window's bottom row.
    QTest::newRow("held up by the bottom edge against the window") << small << QPoint(238, 218) << QPoint(199, 376) << false << false;
    QTest::newRow("held up by the bottom edge onto the window: above") << small << QPoint(238, 219) << QPoint(199, 107) << false << false;
    QTest::newRow("top-left corner") << small << QPoint(0, 0) << QPoint(0, 166) << false << false;
    QTest::newRow("top-right corner") << small << QPoint(476, 0) << QPoint(398, 166) << false << false;
    QTest::newRow("bottom-left corner: above") << small << QPoint(0, 322) << QPoint(0, 210) << false << false;
    QTest::newRow("bottom-right corner: above") << small << QPoint(476, 322) << QPoint(398, 210) << false << false;
    QTest::newRow("short screen: to the right") << QRect(0, 0, 1024, 200) << QPoint(400, 21) << QPoint(572, 48) << false << false;
    QTest::newRow("short screen, right edge: to the left") << QRect(0, 0, 1024, 200) << QPoint(860, 21) << QPoint(610, 48) << false << false;
    // At scale 2 the screen is 640 x 512 in the window's pixels, and the window pulled in from
    // its place: below it the box would reach over Info and Exit, above it there is room.
    QTest::newRow("scale 2 on 1280x1024: above") << QRect(0, 0, 640, 512) << QPoint(476, 290) << QPoint(398, 178) << false << false;
    QTest::newRow("room below Calculate only") << QRect(0, 0, 250, 220) << QPoint(0, 0) << QPoint(0, 116) << false << true;
    QTest::newRow("room below the fields only") << QRect(0, 0, 250, 200) << QPoint(0, 0) << QPoint(0, 96) << true << true;
    // clang-format on
}

void TestMessageBoxPlacement::placeMessageBox()
{
    QFETCH(QRect, available);
    QFETCH(QPoint, window);
    QFETCH(QPoint, box);
    QFETCH(bool, coversCalculate);
    QFETCH(bool, coversWindow);

    const QRect fields = onScreen(Fields, window);
    const QRect calculate = onScreen(Calculate, window);
    const QRect placed =
        ::placeMessageBox(Box, QRect(window, WindowFrame), fields, calculate, available);
    QCOMPARE(placed, QRect(box, Box));
    QVERIFY(available.contains(placed));
    QVERIFY(!placed.intersects(fields));
    QCOMPARE(placed.intersects(calculate), coversCalculate);
    QCOMPARE(placed.intersects(QRect(window, WindowFrame)), coversWindow);
}

void TestMessageBoxPlacement::screenSmallerThanTheBox()
{
    const QRect available(0, 0, 200, 100);
    const QPoint window(0, 0);
    const QRect placed =
        ::placeMessageBox(Box, QRect(window, WindowFrame), onScreen(Fields, window),
                          onScreen(Calculate, window), available);
    QCOMPARE(placed, QRect(available.topLeft(), Box)); // its caption and text start on the screen
}

QTEST_APPLESS_MAIN(TestMessageBoxPlacement)
#include "tst_messageboxplacement.moc"
