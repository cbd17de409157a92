/*
 * Checks where FitInside puts a window frame on a screen area. The data function supplies rows of
 * frame, area and expected top left corner, and QtTest runs the check once per row. The areas
 * include one that does not start at 0,0.
 */
#include "platform/controls/Placement.h"

#include <QtTest>

class TestControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fitInside_movesLeastOntoTheArea_data();
    void fitInside_movesLeastOntoTheArea();
};

void TestControls::fitInside_movesLeastOntoTheArea_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("place");

    const QRect desk(0, 0, 640, 400);
    QTest::newRow("fits: unchanged") << QRect(100, 50, 300, 200) << desk << QPoint(100, 50);
    QTest::newRow("fits exactly") << QRect(0, 0, 640, 400) << desk << QPoint(0, 0);
    // The frame would end at 450 + 312 = 762, so x becomes 640 - 312 = 328; y already fits and
    // stays.
    QTest::newRow("past the right edge") << QRect(450, 50, 312, 206) << desk << QPoint(328, 50);
    QTest::newRow("past the bottom edge") << QRect(100, 340, 312, 206) << desk << QPoint(100, 194);
    QTest::newRow("past both") << QRect(502, 461, 225, 34) << desk << QPoint(415, 366);
    QTest::newRow("above and left of the area") << QRect(-20, -5, 100, 100) << desk << QPoint(0, 0);
    // A height of 403 cannot fit in 400, so the top edge wins and the bottom hangs over; x stays,
    // as 279 + 300 is within 640.
    QTest::newRow("taller than the area") << QRect(279, 239, 300, 403) << desk << QPoint(279, 0);
    QTest::newRow("larger than the area") << QRect(210, 168, 699, 494) << desk << QPoint(0, 0);
    // A second screen right of the first, with a panel along its top.
    const QRect second(1920, 32, 1280, 992);
    QTest::newRow("second screen, fits") << QRect(2000, 100, 623, 403) << second << QPoint(2000, 100);
    QTest::newRow("second screen, under its panel") << QRect(2000, 10, 623, 403) << second << QPoint(2000, 32);
    QTest::newRow("second screen, larger") << QRect(2000, 100, 1400, 1100) << second << QPoint(1920, 32);
}

void TestControls::fitInside_movesLeastOntoTheArea()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, place);
    const QRect fitted = platform::FitInside(frame, available);
    QCOMPARE(fitted.topLeft(), place);
    // The frame is only moved, never shrunk, even when it is larger than the area.
    QCOMPARE(fitted.size(), frame.size());
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
