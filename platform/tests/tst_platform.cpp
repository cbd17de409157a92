/*
 * Exercises the platform helpers through real Qt widgets, fonts and sockets: tree nodes and their
 * click signal, label text, twips, font widths, window placement and the choice of display. Where
 * a function has a twin ending in _data, the twin fills a table and the function runs once per
 * row, fetching its cells by column name. The display test changes the process environment and the
 * plugin folders, which the other tests share, so it puts them back before it compares anything.
 */
#include "platform/Display.h"
#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/Placement.h"
#include "platform/RuntimeError.h"
#include "platform/TreeView.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using platform::NodeCollection;
using platform::RuntimeError;
using platform::TreeView;

// Lets the enum travel through the test table, which stores its cells by meta-type. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(platform::DisplayProblem)

class TestPlatform : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void treeView_indicesFollowInsertionAndRestartAfterClear();
    void treeView_addWithUnsupportedRelationship_raisesInvalidCall();
    void treeView_click_data();
    void treeView_click();
    void label_keepsCaptionExactAndShowsSingleBreaks();
    void twips_convertAtFifteenPerPixel();
    void font_controlFaceKeepsItsOwnWidth_data();
    void font_controlFaceKeepsItsOwnWidth();
    void fitInside_movesLeastOntoTheArea_data();
    void fitInside_movesLeastOntoTheArea();
    void display_problem_data();
    void display_problem();
};

void TestPlatform::treeView_indicesFollowInsertionAndRestartAfterClear()
{
    TreeView tree;
    platform::Node* a = tree.Nodes.Add(nullptr, 0, QString(), QStringLiteral("a"));
    platform::Node* b = tree.Nodes.Add(a, NodeCollection::tvwChild, QString(), QStringLiteral("b"));
    platform::Node* c = tree.Nodes.Add(a, NodeCollection::tvwChild, QString(), QStringLiteral("c"));
    platform::Node* d = tree.Nodes.Add(b, NodeCollection::tvwChild, QString(), QStringLiteral("d"));
    // Read from top to bottom the tree is a, b, d, c, but the index counts additions, so d, added
    // last, has 4.
    QCOMPARE(int(a->Index()), 1);
    QCOMPARE(int(d->Index()), 4);
    QCOMPARE(a->Item()->child(1), c->Item()); // last child
    QCOMPARE(d->Parent(), b);
    QCOMPARE(tree.Nodes.FromItem(c->Item()), c);
    QVERIFY(tree.SelectedItem() == nullptr);
    c->Item()->setSelected(true);
    QCOMPARE(tree.SelectedItem(), c);

    // Node c is still selected here, so this also checks that clearing leaves no selection
    // pointing at a deleted node.
    tree.Nodes.Clear();
    QCOMPARE(tree.Nodes.Count(), 0);
    QVERIFY(tree.SelectedItem() == nullptr);
    QCOMPARE(int(tree.Nodes.Add(nullptr, 0, QString(), QStringLiteral("x"))->Index()), 1);
    // One node exists now, so index 2 is just past the end. The number stays 0 if nothing is
    // raised, which fails the comparison below.
    int number = 0;
    try {
        tree.Nodes.Item(2);
    } catch (const RuntimeError& e) {
        number = e.Number();
    }
    QCOMPARE(number, 9);
}

void TestPlatform::treeView_addWithUnsupportedRelationship_raisesInvalidCall()
{
    TreeView tree;
    platform::Node* root = tree.Nodes.Add(nullptr, 0, QString(), QStringLiteral("root"));
    int number = 0;
    try {
        tree.Nodes.Add(root, 1, QString(), QStringLiteral("sibling"));
    } catch (const RuntimeError& e) {
        number = e.Number();
    }
    QCOMPARE(number, 5);
    // The refused node must leave no trace: only the root is counted.
    QCOMPARE(tree.Nodes.Count(), 1);
}

// Nodes are numbered root 1, "one" 2 and "two" 3. The clicks column counts Click signals, not
// gestures: "node,down" has two steps but expects one signal, since moving by keyboard raises
// none.
void TestPlatform::treeView_click_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("selected"); // index after the gesture, 0 = none
    QTest::newRow("click on a node") << "node" << 1 << 2;
    QTest::newRow("click on empty space, nothing selected") << "empty" << 1 << 0;
    QTest::newRow("click on empty space keeps the selection") << "node,empty" << 2 << 2;
    QTest::newRow("keyboard move") << "node,down" << 1 << 3;
    // Qt's own Ctrl+click would deselect the node and leave the click nothing to show.
    QTest::newRow("Ctrl+click on the node the keyboard selected") << "node,down,ctrl-other" << 2 << 3;
    // The press and release do not form a click, so neither a signal nor a selection is expected.
    QTest::newRow("press inside, release outside") << "drag-out" << 0 << 0;
}

void TestPlatform::treeView_click()
{
    QFETCH(QString, gesture);
    QFETCH(int, clicks);
    QFETCH(int, selected);
    TreeView tree;
    tree.resize(200, 300);
    platform::Node* root = tree.Nodes.Add(nullptr, 0, QString(), QStringLiteral("root"));
    tree.Nodes.Add(root, NodeCollection::tvwChild, QString(), QStringLiteral("one"));
    tree.Nodes.Add(root, NodeCollection::tvwChild, QString(), QStringLiteral("two"));
    // The children need to be visible, because visualItemRect gives an empty rectangle for an item
    // inside a collapsed parent and the clicks would miss it.
    root->Item()->setExpanded(true);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));

    // The selection must already be up to date when Click arrives.
    QList<int> selectedAtClick;
    // Records the index seen inside the signal handler; reading the selection only after the
    // gesture would not show whether it was updated before or after the signal.
    connect(&tree, &TreeView::Click, this, [&] {
        selectedAtClick << (tree.SelectedItem() ? tree.SelectedItem()->Index() : 0);
    });
    QWidget* viewport = tree.viewport();
    // Three short rows end well above y 280, and the tree is 300 pixels high, so this point is
    // inside the viewport but below the nodes.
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
        else if (step == QLatin1String("drag-out")) {
            QTest::mousePress(viewport, Qt::LeftButton, {}, empty);
            // The tree is 200 by 300, so this point is outside it in both directions.
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(500, 500));
        }
    }
    QCOMPARE(selectedAtClick.size(), clicks);
    QCOMPARE(tree.SelectedItem() ? int(tree.SelectedItem()->Index()) : 0, selected);
    // In "node,down" the only Click came while node 2 was selected and the key moved on to 3
    // afterwards, so the last recorded index is 2 while the final selection is 3. The guard keeps
    // last() from being called on an empty list.
    if (clicks > 0)
        QCOMPARE(selectedAtClick.last(), gesture.endsWith(QLatin1String("down")) ? 2 : selected);
}

void TestPlatform::label_keepsCaptionExactAndShowsSingleBreaks()
{
    platform::Label label;
    // Holds what a label could alter: double-character line breaks, a tag, an ampersand and a
    // trailing space. Only the breaks may change in the shown text, from \r\n to \n.
    const QString caption = QStringLiteral("a\r\nb\r\n\r\n<b>c</b> & d ");
    label.setCaption(caption);
    QCOMPARE(label.Caption(), caption);
    QCOMPARE(label.text(), QStringLiteral("a\nb\n\n<b>c</b> & d "));
    // With Qt's automatic format the tag could be taken for rich text and vanish from the display.
    QCOMPARE(label.textFormat(), Qt::PlainText);
}

void TestPlatform::twips_convertAtFifteenPerPixel()
{
    QWidget parent;
    auto* child = new QWidget(&parent);
    // At 15 twips per pixel, 4200 becomes 280, 360 becomes 24, 5055 becomes 337 and 5295 becomes
    // 353. All four divide evenly, so the way back to twips is exact.
    platform::Place(child, 4200, 360, 5055, 5295);
    QCOMPARE(child->geometry(), QRect(280, 24, 337, 353));
    QCOMPARE(platform::GeometryInTwips(child), QRect(4200, 360, 5055, 5295));
}

void TestPlatform::display_problem_data()
{
    using P = platform::DisplayProblem;
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland"); // "listening" = a socket that accepts, but no Wayland server behind it
    QTest::addColumn<bool>("plugins");       // Qt's platform plugins are found, else an empty folder is searched
    QTest::addColumn<QByteArray>("chosen");  // what QT_QPA_PLATFORM is set to, empty: left alone
    QTest::addColumn<P>("problem");
    QTest::addColumn<QByteArray>("name"); // what the problem is about; "listening": the listening socket's name

    const QByteArray none;
    // Nothing creates a socket of this name in the row's fresh runtime folder, so connecting to it
    // has to fail.
    const QByteArray gone("quillmark-no-such-wayland");
    QTest::newRow("headless platform chosen") << QByteArray("offscreen") << none << none << true
                                              << QByteArray("offscreen") << P::None << none;
    QTest::newRow("headless platform without its plugin")
        << QByteArray("offscreen") << none << none << false << none << P::NoPlatformPlugin << QByteArray("offscreen");
    // The reported name is the part before the colon, without the plugin's options.
    QTest::newRow("a platform no plugin provides")
        << QByteArray("garbage:option=1") << none << none << true << none << P::NoPlatformPlugin
        << QByteArray("garbage");
    // The value is a list separated by semicolons; an entry that cannot be used is passed over for
    // a later one that can.
    QTest::newRow("a platform no plugin provides, then a headless one")
        << QByteArray("garbage;offscreen") << none << none << true << QByteArray("offscreen") << P::None << none;
    QTest::newRow("no display at all") << none << none << none << true << none << P::NoDisplay << none;
    // Naming xcb rules out the Wayland socket, although one is listening.
    QTest::newRow("X chosen, no display")
        << QByteArray("xcb") << none << QByteArray("listening") << true << none << P::NoDisplay << none;
    QTest::newRow("X display that cannot be reached")
        << none << QByteArray(":7731") << none << true << none << P::Unreachable << QByteArray(":7731");
    // The same missing socket gives NoDisplay here, where no platform was named, but
    // WaylandUnreachable in the last row, where Wayland was asked for.
    QTest::newRow("Wayland socket that does not answer") << none << none << gone << true << none << P::NoDisplay << none;
    QTest::newRow("a list of nothing, no display") << QByteArray(";") << none << none << true << none << P::NoDisplay
                                                   << none;
    QTest::newRow("Wayland asked for, then a headless platform")
        << QByteArray("wayland;offscreen") << none << gone << true << QByteArray("offscreen") << P::None << none;
    QTest::newRow("Wayland session alone")
        << none << none << QByteArray("listening") << true << QByteArray("wayland") << P::None << none;
    QTest::newRow("Wayland session without Qt's Wayland plugin")
        << none << none << QByteArray("listening") << false << none << P::WaylandWithoutPlugin
        << QByteArray("listening");
    // Both ways fail, and the missing plugin is reported rather than the unreachable X display.
    QTest::newRow("X unreachable, Wayland session without Qt's Wayland plugin")
        << none << QByteArray(":7731") << QByteArray("listening") << false << none << P::WaylandWithoutPlugin
        << QByteArray("listening");
    // Because the platform was named, the problem is about that name; in the two rows before, it
    // is about the socket that was found.
    QTest::newRow("Wayland asked for without Qt's Wayland plugin")
        << QByteArray("wayland") << none << QByteArray("listening") << false << none
        << P::NamedWaylandWithoutPlugin << QByteArray("wayland");
    QTest::newRow("Wayland asked for, socket gone")
        << QByteArray("wayland") << none << gone << true << none << P::WaylandUnreachable << gone;
}

// Whether the program can start is told before Qt is touched.
void TestPlatform::display_problem()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(bool, plugins);
    QFETCH(QByteArray, chosen);
    QFETCH(platform::DisplayProblem, problem);
    QFETCH(QByteArray, name);

    // Serves as XDG_RUNTIME_DIR, so socket names resolve here and not in the folder of the session
    // running the tests.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    int listening = -1;
    const QByteArray listeningName("wayland-quillmark");
    // The table's placeholder becomes the real socket name, here for the expected result and below
    // for the variable.
    if (name == "listening")
        name = listeningName;
    if (wayland == "listening") {
        wayland = listeningName;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(runtime.filePath(QString::fromLatin1(wayland)));
        // Strictly less leaves room for the terminating zero, which the copy below omits but the
        // zeroed address already holds.
        QVERIFY(path.size() < int(sizeof address.sun_path));
        memcpy(address.sun_path, path.constData(), size_t(path.size()));
        listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(listening >= 0);
        QVERIFY(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
        // Listening is enough: the kernel completes a connection into the backlog without a call
        // to accept, so a probe connects although nobody answers it.
        QVERIFY(::listen(listening, 1) == 0);
    }
    QTemporaryDir noPlugins;
    QVERIFY(noPlugins.isValid());
    if (!plugins)
        platform::SetPlatformPluginFoldersForTesting({noPlugins.path()});

    const QList<QByteArray> names{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                                  "XDG_SESSION_TYPE"};
    // The flag tells an unset variable from an empty one, as qgetenv gives an empty array for
    // both.
    QList<QPair<QByteArray, bool>> saved;
    for (const QByteArray& variable : names)
        saved.append({qgetenv(variable.constData()), qEnvironmentVariableIsSet(variable.constData())});
    // Matched to names by position, so the two lists must keep the same order. An empty cell sets
    // the variable to an empty value; it does not remove it.
    const QList<QByteArray> values{platform, display, wayland, QFile::encodeName(runtime.path()), QByteArray()};
    for (int i = 0; i < names.size(); ++i)
        qputenv(names[i].constData(), values[i]);

    const platform::DisplayChoice choice = platform::ChooseDisplay();

    // Restored before the comparisons, since a failed QCOMPARE returns at once and would leave
    // this row's settings to the tests that follow.
    for (int i = 0; i < names.size(); ++i) {
        if (saved[i].second)
            qputenv(names[i].constData(), saved[i].first);
        else
            qunsetenv(names[i].constData());
    }
    platform::SetPlatformPluginFoldersForTesting({});
    if (listening >= 0)
        ::close(listening);

    QCOMPARE(choice.Platform, chosen);
    QCOMPARE(choice.Problem, problem);
    QCOMPARE(choice.Name, name);
}

void TestPlatform::font_controlFaceKeepsItsOwnWidth_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("likeTheWindow"); // as wide as the window's default font, else at the face's own width
    QTest::newRow("Arial") << QStringLiteral("Arial") << false;
    QTest::newRow("MS Sans Serif") << QStringLiteral("MS Sans Serif") << true;
}

// A control inside a window whose default font is narrowed to MS Sans Serif's widths.
void TestPlatform::font_controlFaceKeepsItsOwnWidth()
{
    QFETCH(QString, face);
    QFETCH(bool, likeTheWindow);
    // Qt fills in what a widget's font leaves unset from its parent's font, so the window's
    // narrowing could leak into the control. The width is therefore measured with control.font(),
    // the resolved font.
    QWidget window;
    window.setFont(platform::DefaultWindowFont());
    QLabel control(&window);
    control.setFont(platform::Font(face, 9, true));
    // The same face, size and weight with no parent to inherit from: the face's own width.
    QFont alone(platform::InstalledFace(face));
    alone.setPointSizeF(9);
    alone.setBold(true);
    // A long text lets a small difference per letter add up to whole pixels, the unit in which the
    // widths are compared.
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

void TestPlatform::fitInside_movesLeastOntoTheArea_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("place");

    const QRect desk(0, 0, 640, 400);
    QTest::newRow("fits: unchanged") << QRect(100, 50, 300, 200) << desk << QPoint(100, 50);
    QTest::newRow("fits exactly") << QRect(0, 0, 640, 400) << desk << QPoint(0, 0);
    // The frame would end at 450 + 312 = 762, past 640, so x becomes 640 - 312 = 328; y already
    // fits and stays.
    QTest::newRow("past the right edge") << QRect(450, 50, 312, 206) << desk << QPoint(328, 50);
    QTest::newRow("past the bottom edge") << QRect(100, 340, 312, 206) << desk << QPoint(100, 194);
    QTest::newRow("past both") << QRect(502, 461, 225, 34) << desk << QPoint(415, 366);
    QTest::newRow("above and left of the area") << QRect(-20, -5, 100, 100) << desk << QPoint(0, 0);
    // Aligning the bottom would put y at 400 - 403 = -3, so the top edge wins and y is 0. The
    // width fits, so x stays 279.
    QTest::newRow("taller than the area") << QRect(279, 239, 300, 403) << desk << QPoint(279, 0);
    QTest::newRow("larger than the area") << QRect(210, 168, 699, 494) << desk << QPoint(0, 0);
    // A second screen right of the first, with a panel along its top.
    const QRect second(1920, 32, 1280, 992);
    QTest::newRow("second screen, fits") << QRect(2000, 100, 623, 403) << second << QPoint(2000, 100);
    QTest::newRow("second screen, under its panel") << QRect(2000, 10, 623, 403) << second << QPoint(2000, 32);
    QTest::newRow("second screen, larger") << QRect(2000, 100, 1400, 1100) << second << QPoint(1920, 32);
}

void TestPlatform::fitInside_movesLeastOntoTheArea()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, place);
    const QRect fitted = platform::FitInside(frame, available);
    QCOMPARE(fitted.topLeft(), place);
    // The frame is moved but not resized, even when it is larger than the area.
    QCOMPARE(fitted.size(), frame.size());
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
