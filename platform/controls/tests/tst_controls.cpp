#include "platform/controls/Fonts.h"
#include "platform/controls/Placement.h"
#include "platform/controls/Twips.h"

#include <QLabel>
#include <QtTest>

class TestControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twips_convertAtFifteenPerPixel();
    void font_controlFaceKeepsItsOwnWidth_data();
    void font_controlFaceKeepsItsOwnWidth();
    void fitInside_movesLeastOntoTheArea_data();
    void fitInside_movesLeastOntoTheArea();
};

void TestControls::twips_convertAtFifteenPerPixel()
{
    QWidget parent;
    auto* child = new QWidget(&parent);
    platform::Place(child, 4200, 360, 5055, 5295);
    QCOMPARE(child->geometry(), QRect(280, 24, 337, 353));
    QCOMPARE(platform::GeometryInTwips(child), QRect(4200, 360, 5055, 5295));
}

void TestControls::font_controlFaceKeepsItsOwnWidth_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("likeTheWindow"); // as wide as the window's default font, else at the face's own width
    QTest::newRow("Arial") << QStringLiteral("Arial") << false;
    QTest::newRow("MS Sans Serif") << QStringLiteral("MS Sans Serif") << true;
}

// A control inside a window whose default font is narrowed to MS Sans Serif's widths.
void TestControls::font_controlFaceKeepsItsOwnWidth()
{
    QFETCH(QString, face);
    QFETCH(bool, likeTheWindow);
    QWidget window;
    window.setFont(platform::DefaultWindowFont());
    QLabel control(&window);
    control.setFont(platform::Font(face, 9, true));
    QFont alone(platform::InstalledFace(face));
    alone.setPointSizeF(9);
    alone.setBold(true);
    const QString text = QStringLiteral("EveryTowerFallsToMyHorde");
    const int width = QFontMetrics(control.font()).horizontalAdvance(text);
    if (likeTheWindow) {
        QFont window9 = platform::DefaultWindowFont();
        window9.setPointSizeF(9);
        window9.setBold(true);
        QCOMPARE(width, QFontMetrics(window9).horizontalAdvance(text));
    } else {
        QCOMPARE(width, QFontMetrics(alone).horizontalAdvance(text));
    }
}

void TestControls::fitInside_movesLeastOntoTheArea_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("place");

    const QRect desk(0, 0, 640, 400);
    QTest::newRow("fits: unchanged") << QRect(100, 50, 300, 200) << desk << QPoint(100, 50);
    QTest::newRow("fits exactly") << QRect(0, 0, 640, 400) << desk << QPoint(0, 0);
    QTest::newRow("past the right edge") << QRect(450, 50, 312, 206) << desk << QPoint(328, 50);
    QTest::newRow("past the bottom edge") << QRect(100, 340, 312, 206) << desk << QPoint(100, 194);
    QTest::newRow("past both") << QRect(502, 461, 225, 34) << desk << QPoint(415, 366);
    QTest::newRow("above and left of the area") << QRect(-20, -5, 100, 100) << desk << QPoint(0, 0);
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
    QCOMPARE(fitted.size(), frame.size());
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
