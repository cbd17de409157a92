/*
 * Exercises the tree, label, twips, font, placement and translation code with Qt Test. The
 * table-driven cases come in pairs: a _data slot lists inputs with their expected results, and its
 * partner fetches them by column name, so names and types must match in both. The widget cases
 * build their own widgets and share nothing. The translation case changes what the whole
 * application displays, so it puts the language and folder back when it ends.
 */
#include "platform/controls/Fonts.h"
#include "platform/controls/Label.h"
#include "platform/controls/Placement.h"
#include "platform/RuntimeError.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/Twips.h"
#include "platform/controls/ToolkitLanguage.h"

#include <QLabel>
#include <QLibraryInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>


using platform::RuntimeError;
using platform::TreeView;

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// itself: it runs before the slot of the same name without the suffix, which then runs once per
// row.
class TestControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void treeView_indicesFollowInsertionAndRestartAfterClear();
    void treeView_click_data();
    void treeView_click();
    void label_keepsCaptionExactAndShowsSingleBreaks();
    void twips_convertAtFifteenPerPixel();
    void font_controlFaceKeepsItsOwnWidth_data();
    void font_controlFaceKeepsItsOwnWidth();
    void fitInside_movesLeastOntoTheArea_data();
    void fitInside_movesLeastOntoTheArea();
    void toolkitLanguage_useAndFallBack_data();
    void toolkitLanguage_useAndFallBack();
};

void TestControls::treeView_indicesFollowInsertionAndRestartAfterClear()
{
    TreeView tree;
    platform::Node* a = tree.Nodes.Add(nullptr, QStringLiteral("a"));
    platform::Node* b = tree.Nodes.Add(a, QStringLiteral("b"));
    platform::Node* c = tree.Nodes.Add(a, QStringLiteral("c"));
    // Added last, yet as a child of b it comes before c in the tree, so its index of 4 shows that
    // numbers follow insertion and not position.
    platform::Node* d = tree.Nodes.Add(b, QStringLiteral("d"));
    QCOMPARE(int(a->Index()), 1);
    QCOMPARE(int(d->Index()), 4);
    QCOMPARE(a->Item()->child(1), c->Item()); // last child
    QCOMPARE(d->Parent(), b);
    QCOMPARE(tree.Nodes.FromItem(c->Item()), c);
    QVERIFY(tree.SelectedItem() == nullptr);
    c->Item()->setSelected(true);
    QCOMPARE(tree.SelectedItem(), c);

    // The collection owns its nodes, so a, b, c and d dangle once it is emptied and must not be
    // used below this line.
    tree.Nodes.Clear();
    QCOMPARE(tree.Nodes.Count(), 0);
    QVERIFY(tree.SelectedItem() == nullptr);
    QCOMPARE(int(tree.Nodes.Add(nullptr, QStringLiteral("x"))->Index()), 1);
    // Stays 0 when nothing is thrown, so a missing exception fails the comparison too. Only node x
    // exists by now, which makes 2 the first index out of range.
    int number = 0;
    try {
        tree.Nodes.Item(2);
    } catch (const RuntimeError& e) {
        number = e.Number();
    }
    QCOMPARE(number, 9);
}

void TestControls::treeView_click_data()
{
    // Steps separated by commas, played in order on a tree whose nodes are root (1), one (2) and
    // two (3).
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("selected"); // index after the gesture, 0 = none
    QTest::newRow("click on a node") << "node" << 1 << 2;
    QTest::newRow("click on empty space, nothing selected") << "empty" << 1 << 0;
    QTest::newRow("click on empty space keeps the selection") << "node,empty" << 2 << 2;
    // The mouse click on node 2 emits once; Down then moves the selection to 3 silently, so the
    // count stays at 1.
    QTest::newRow("keyboard move") << "node,down" << 1 << 3;
    // Qt's own Ctrl+click would deselect the node and leave the click nothing to show.
    QTest::newRow("Ctrl+click on the node the keyboard selected") << "node,down,ctrl-other" << 2 << 3;
    QTest::newRow("press inside, release outside") << "drag-out" << 0 << 0;
    // The keyboard shows the selected node as a click does.
    QTest::newRow("Return on the node the keyboard selected") << "node,down,return" << 2 << 3;
    QTest::newRow("keypad Enter on the selected node") << "node,enter" << 2 << 2;
    QTest::newRow("Space on the selected node") << "node,down,space" << 2 << 3;
    QTest::newRow("Return with nothing selected") << "return" << 0 << 0;
    // The single click counted here comes from the mouse step; the key press adds none and leaves
    // node 2 selected.
    QTest::newRow("Ctrl+Return is no click") << "node,ctrl-return" << 1 << 2;
}

void TestControls::treeView_click()
{
    QFETCH(QString, gesture);
    QFETCH(int, clicks);
    QFETCH(int, selected);
    TreeView tree;
    tree.resize(200, 300);
    platform::Node* root = tree.Nodes.Add(nullptr, QStringLiteral("root"));
    tree.Nodes.Add(root, QStringLiteral("one"));
    tree.Nodes.Add(root, QStringLiteral("two"));
    // The steps aim at the centre of visualItemRect(), which is empty for a child of a collapsed
    // node, so the root must be open before any click.
    root->Item()->setExpanded(true);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));

    // The selection must already be up to date when Click arrives.
    QList<int> selectedAtClick;
    // Records the selected index at the moment of each signal, not after the gesture; the length
    // of the list is then the number of clicks.
    connect(&tree, &TreeView::Click, this, [&] {
        selectedAtClick << (tree.SelectedItem() ? tree.SelectedItem()->Index() : 0);
    });
    QWidget* viewport = tree.viewport();
    // Has to lie below the three rows and still within the viewport; adding nodes or shrinking the
    // tree can break the steps that use it.
    const QPoint empty(100, 280);
    for (const QString& step : gesture.split(QLatin1Char(','))) {
        if (step == QLatin1String("node"))
            QTest::mouseClick(viewport, Qt::LeftButton, {}, tree.visualItemRect(tree.Nodes.Item(2)->Item()).center());
        else if (step == QLatin1String("ctrl-other")) // the node below, selected by the keyboard
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier,
                              tree.visualItemRect(tree.Nodes.Item(3)->Item()).center());
        else if (step == QLatin1String("empty"))
            QTest::mouseClick(viewport, Qt::LeftButton, {}, empty);
        else if (step == QLatin1String("down"))
            QTest::keyClick(&tree, Qt::Key_Down);
        else if (step == QLatin1String("return"))
            QTest::keyClick(&tree, Qt::Key_Return);
        else if (step == QLatin1String("enter"))
            QTest::keyClick(&tree, Qt::Key_Enter, Qt::KeypadModifier);
        else if (step == QLatin1String("space"))
            QTest::keyClick(&tree, Qt::Key_Space);
        else if (step == QLatin1String("ctrl-return"))
            QTest::keyClick(&tree, Qt::Key_Return, Qt::ControlModifier);
        else if (step == QLatin1String("drag-out")) {
            // The press lands in the tree and the release at (500, 500), beyond its 200 by 300
            // size, so the pair must not count as a click.
            QTest::mousePress(viewport, Qt::LeftButton, {}, empty);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(500, 500));
        }
    }
    QCOMPARE(selectedAtClick.size(), clicks);
    QCOMPARE(tree.SelectedItem() ? int(tree.SelectedItem()->Index()) : 0, selected);
    // A gesture ending in "down" moves on after its last click: "node,down" records 2 although 3
    // is selected at the end. The guard is needed because last() must not be called on an empty
    // list.
    if (clicks > 0)
        QCOMPARE(selectedAtClick.last(), gesture.endsWith(QLatin1String("down")) ? 2 : selected);
}

void TestControls::label_keepsCaptionExactAndShowsSingleBreaks()
{
    platform::Label label;
    // Combines what a label could alter: CR LF pairs, a blank line, markup, an ampersand and a
    // trailing space.
    const QString caption = QStringLiteral("a\r\nb\r\n\r\n<b>c</b> & d ");
    label.setCaption(caption);
    QCOMPARE(label.Caption(), caption);
    // Each CR LF is shown as one line feed, while Caption() above still returns the original
    // pairs. Tags and ampersand stay literal as the format is plain text.
    QCOMPARE(label.text(), QStringLiteral("a\nb\n\n<b>c</b> & d "));
    QCOMPARE(label.textFormat(), Qt::PlainText);
}

void TestControls::twips_convertAtFifteenPerPixel()
{
    QWidget parent;
    auto* child = new QWidget(&parent);
    // All four measures are multiples of 15 (4200 / 15 = 280, 5055 / 15 = 337), so the conversion
    // back to twips below is exact.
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
    // Belongs to no widget, so it takes nothing from the window's font and gives the face's
    // natural width at the same size and weight.
    QFont alone(platform::InstalledFace(face));
    alone.setPointSizeF(9);
    alone.setBold(true);
    const QString text = QStringLiteral("EveryTowerFallsToMyHorde");
    // Measures the font the control ends up with, after Qt has filled attributes left unset from
    // the parent window; measuring the font passed to setFont() would miss what is inherited.
    const int width = QFontMetrics(control.font()).horizontalAdvance(text);
    if (likeTheWindow) {
        // Brought to the control's 9 points and bold, so that a difference in width can come only
        // from the face or its narrowing.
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
    // Moved left just until the right edges meet: 640 - 312 = 328; the top already fits and stays
    // at 50.
    QTest::newRow("past the right edge") << QRect(450, 50, 312, 206) << desk << QPoint(328, 50);
    QTest::newRow("past the bottom edge") << QRect(100, 340, 312, 206) << desk << QPoint(100, 194);
    // Both axes move independently: 640 - 225 = 415 and 400 - 34 = 366.
    QTest::newRow("past both") << QRect(502, 461, 225, 34) << desk << QPoint(415, 366);
    QTest::newRow("above and left of the area") << QRect(-20, -5, 100, 100) << desk << QPoint(0, 0);
    // A height of 403 cannot fit in 400, so the top edge wins and y becomes 0; x stays, since 279
    // + 300 is within 640.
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

void TestControls::toolkitLanguage_useAndFallBack_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("file"); // the qtbase_<language>.qm a folder of the test holds; "qt" for Qt's folder
    QTest::addColumn<bool>("used");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("French from Qt's folder") << "fr" << QByteArray("qt") << true << "Annuler";
    QTest::newRow("German from Qt's folder") << "de" << QByteArray("qt") << true << "Abbrechen";
    QTest::newRow("built-in texts") << "" << QByteArray("qt") << false << "Cancel";
    QTest::newRow("French missing") << "fr" << QByteArray() << false << "Cancel";
    QTest::newRow("French file unreadable as a translation") << "fr" << QByteArray("not a translation") << false
                                                              << "Cancel";
    QTest::newRow("a language Qt has no translation for") << "xx" << QByteArray("qt") << false << "Cancel";
}

void TestControls::toolkitLanguage_useAndFallBack()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, file);
    QFETCH(bool, used);
    QFETCH(QString, cancel);
    // Looks the text up afresh at each call, so it reflects whichever translation is installed at
    // that moment.
    const auto cancelText = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    // A failed QCOMPARE or QVERIFY returns from the function at once; the guard still runs then,
    // so the next row does not inherit this one's language or folder.
    const auto restore = qScopeGuard([] {
        platform::ToolkitLanguage::Use(QString());
        platform::ToolkitLanguage::SetFolderForTesting(QString());
    });
    // Another translation is in use before: it must never linger.
    QVERIFY(platform::ToolkitLanguage::Use(QStringLiteral("it")));
    // Proves that Italian really took effect; without this, a later "Cancel" could not show that
    // the earlier translation was removed.
    QCOMPARE(cancelText(), QStringLiteral("Annulla"));

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The folder is switched only now because Italian had to come from Qt's own. With an empty
    // `file` the new folder stays empty, which is the missing-translation case.
    if (file != "qt") {
        platform::ToolkitLanguage::SetFolderForTesting(folder.path());
        if (!file.isEmpty()) {
            // Lives only in this block: its destructor closes the file and flushes the bytes to
            // disk before Use() looks for them.
            QFile qm(folder.filePath(QStringLiteral("qtbase_%1.qm").arg(language)));
            QVERIFY(qm.open(QIODevice::WriteOnly));
            qm.write(file);
        }
    }
    QCOMPARE(platform::ToolkitLanguage::Use(language), used);
    QCOMPARE(cancelText(), cancel);
}

// Supplies main() with the application object the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
