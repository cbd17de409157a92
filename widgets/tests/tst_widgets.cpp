/*
 * Checks twip placement and the text widths of control fonts under QTEST_MAIN, which supplies the
 * application object that widgets need. The font test runs once per row of its _data slot,
 * comparing widths measured at run time instead of fixed numbers.
 */
#include "widgets/Fonts.h"
#include "widgets/Twips.h"
#include "platform/testing/GeometryInTwips.h"

#include <QLabel>
#include <QtTest>

class TestWidgets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twips_convertAtFifteenPerPixel();
    void font_controlFaceKeepsItsOwnWidth_data();
    void font_controlFaceKeepsItsOwnWidth();
};

void TestWidgets::twips_convertAtFifteenPerPixel()
{
    QWidget parent;
    auto* child = new QWidget(&parent);
    widgets::Place(child, 4200, 360, 5055, 5295);
    // Each input is a multiple of 15 (5055 / 15 = 337), so nothing is truncated and the way back
    // to twips is exact.
    QCOMPARE(child->geometry(), QRect(280, 24, 337, 353));
    QCOMPARE(platform::testing::GeometryInTwips(child), QRect(4200, 360, 5055, 5295));
}

void TestWidgets::font_controlFaceKeepsItsOwnWidth_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("likeTheWindow"); // as wide as the window's default font, else at the face's own width
    QTest::newRow("Arial") << QStringLiteral("Arial") << false;
    QTest::newRow("MS Sans Serif") << QStringLiteral("MS Sans Serif") << true;
}

// A control inside a window whose default font is narrowed to MS Sans Serif's widths.
void TestWidgets::font_controlFaceKeepsItsOwnWidth()
{
    QFETCH(QString, face);
    QFETCH(bool, likeTheWindow);
    QWidget window;
    window.setFont(widgets::DefaultWindowFont());
    // Declared after its parent, the label is destroyed first; in reverse order the window would
    // delete a stack object.
    QLabel control(&window);
    control.setFont(widgets::Font(face, 9, true));
    QFont alone(widgets::InstalledFace(face));
    alone.setPointSizeF(9);
    alone.setBold(true);
    const QString text = QStringLiteral("EveryTowerFallsToMyHorde");
    // Measures the font the label ends up with inside the window, since Qt fills attributes left
    // unset from the parent.
    const int width = QFontMetrics(control.font()).horizontalAdvance(text);
    if (likeTheWindow) {
        QFont window9 = widgets::DefaultWindowFont();
        window9.setPointSizeF(9);
        window9.setBold(true);
        QCOMPARE(width, QFontMetrics(window9).horizontalAdvance(text));
    } else {
        QCOMPARE(width, QFontMetrics(alone).horizontalAdvance(text));
    }
}

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
