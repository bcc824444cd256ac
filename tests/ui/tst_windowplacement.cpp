// SPDX-FileCopyrightText: 2026 Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowplacement.h"

#include <QTest>

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placeOnScreen_data();
    void placeOnScreen();
};

void TestWindowPlacement::placeOnScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QPoint>("clientTopLeft");

    const QMargins frame(3, 20, 3, 3);
    // clang-format off
    QTest::newRow("fits") << QRect(0, 0, 1024, 768) << frame << QPoint(582, 310);
    QTest::newRow("fits, frame unknown") << QRect(0, 0, 800, 600) << QMargins() << QPoint(582, 310);
    QTest::newRow("narrow screen") << QRect(0, 0, 640, 480) << frame << QPoint(640 - 3 - 162, 310);
    QTest::newRow("short screen") << QRect(0, 0, 1024, 400) << frame << QPoint(582, 400 - 3 - 137);
    QTest::newRow("panel on the left") << QRect(600, 0, 1000, 768) << frame << QPoint(603, 310);
    QTest::newRow("second screen") << QRect(-800, 0, 800, 600) << frame << QPoint(-3 - 162, 310);
    // openbox's frame: a 1-px border and the caption.
    QTest::newRow("right edge, 1-px border") << QRect(0, 0, 640, 480) << QMargins(1, 20, 1, 1) << QPoint(640 - 1 - 162, 310);
    QTest::newRow("bottom edge, 1-px border") << QRect(0, 0, 1024, 400) << QMargins(1, 20, 1, 1) << QPoint(582, 400 - 1 - 137);
    QTest::newRow("scale 2 on 1280x1024") << QRect(0, 0, 640, 512) << QMargins(1, 20, 1, 1) << QPoint(640 - 1 - 162, 310);
    QTest::newRow("screen smaller than the window") << QRect(0, 0, 100, 100) << frame << QPoint(3, 20);
    // clang-format on
}

void TestWindowPlacement::placeOnScreen()
{
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QPoint, clientTopLeft);

    const QRect client(582, 310, 162, 137);
    QCOMPARE(::placeOnScreen(client, frame, available), QRect(clientTopLeft, client.size()));
}

QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
