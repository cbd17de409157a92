#include "platform/Label.h"
#include "platform/RuntimeError.h"
#include "platform/TreeView.h"
#include "platform/Twips.h"

#include <QSignalSpy>
#include <QtTest>

using platform::NodeCollection;
using platform::RuntimeError;
using platform::TreeView;

class TestPlatform : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void treeView_indicesFollowInsertionAndRestartAfterClear();
    void treeView_addWithUnsupportedRelationship_raisesInvalidCall();
    void treeView_click_data();
    void treeView_click();
    void label_keepsCaptionExactAndShowsSingleBreaks();
    void twips_convertAtFifteenPerPixel();
};

void TestPlatform::treeView_indicesFollowInsertionAndRestartAfterClear()
{
    TreeView tree;
    platform::Node* a = tree.Nodes.Add(nullptr, 0, QString(), QStringLiteral("a"));
    platform::Node* b = tree.Nodes.Add(a, NodeCollection::tvwChild, QString(), QStringLiteral("b"));
    platform::Node* c = tree.Nodes.Add(a, NodeCollection::tvwChild, QString(), QStringLiteral("c"));
    platform::Node* d = tree.Nodes.Add(b, NodeCollection::tvwChild, QString(), QStringLiteral("d"));
    QCOMPARE(int(a->Index()), 1);
    QCOMPARE(int(d->Index()), 4);
    QCOMPARE(a->Item()->child(1), c->Item()); // last child
    QCOMPARE(d->Parent(), b);
    QCOMPARE(tree.Nodes.FromItem(c->Item()), c);
    QVERIFY(tree.SelectedItem() == nullptr);
    c->Item()->setSelected(true);
    QCOMPARE(tree.SelectedItem(), c);

    tree.Nodes.Clear();
    QCOMPARE(tree.Nodes.Count(), 0);
    QVERIFY(tree.SelectedItem() == nullptr);
    QCOMPARE(int(tree.Nodes.Add(nullptr, 0, QString(), QStringLiteral("x"))->Index()), 1);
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
    QCOMPARE(tree.Nodes.Count(), 1);
}

void TestPlatform::treeView_click_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("selected"); // index after the gesture, 0 = none
    QTest::newRow("click on a node") << "node" << 1 << 2;
    QTest::newRow("click on empty space, nothing selected") << "empty" << 1 << 0;
    QTest::newRow("click on empty space keeps the selection") << "node,empty" << 2 << 2;
    QTest::newRow("keyboard move") << "node,down" << 1 << 3;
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
    root->Item()->setExpanded(true);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));

    // The selection must already be up to date when Click arrives.
    QList<int> selectedAtClick;
    connect(&tree, &TreeView::Click, this, [&] {
        selectedAtClick << (tree.SelectedItem() ? tree.SelectedItem()->Index() : 0);
    });
    QWidget* viewport = tree.viewport();
    const QPoint empty(100, 280);
    for (const QString& step : gesture.split(QLatin1Char(','))) {
        if (step == QLatin1String("node"))
            QTest::mouseClick(viewport, Qt::LeftButton, {}, tree.visualItemRect(tree.Nodes.Item(2)->Item()).center());
        else if (step == QLatin1String("empty"))
            QTest::mouseClick(viewport, Qt::LeftButton, {}, empty);
        else if (step == QLatin1String("down"))
            QTest::keyClick(&tree, Qt::Key_Down);
        else if (step == QLatin1String("drag-out")) {
            QTest::mousePress(viewport, Qt::LeftButton, {}, empty);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(500, 500));
        }
    }
    QCOMPARE(selectedAtClick.size(), clicks);
    QCOMPARE(tree.SelectedItem() ? int(tree.SelectedItem()->Index()) : 0, selected);
    if (clicks > 0)
        QCOMPARE(selectedAtClick.last(), gesture.endsWith(QLatin1String("down")) ? 2 : selected);
}

void TestPlatform::label_keepsCaptionExactAndShowsSingleBreaks()
{
    platform::Label label;
    const QString caption = QStringLiteral("a\r\nb\r\n\r\n<b>c</b> & d ");
    label.setCaption(caption);
    QCOMPARE(label.Caption(), caption);
    QCOMPARE(label.text(), QStringLiteral("a\nb\n\n<b>c</b> & d "));
    QCOMPARE(label.textFormat(), Qt::PlainText);
}

void TestPlatform::twips_convertAtFifteenPerPixel()
{
    QWidget parent;
    auto* child = new QWidget(&parent);
    platform::Place(child, 4200, 360, 5055, 5295);
    QCOMPARE(child->geometry(), QRect(280, 24, 337, 353));
    QCOMPARE(platform::GeometryInTwips(child), QRect(4200, 360, 5055, 5295));
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
