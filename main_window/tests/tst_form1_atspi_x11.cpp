// What a screen reader is told when a node of the tree opens or closes. Qt tells it only
// while an assistive-technology bus is there: the test runs itself on a private session bus
// of its own (dbus-run-session), starts the accessibility bus on it, and catches what Qt sends.
#include "catalogue/Module1.h"
#include "main_window/Form1.h"
#include "platform/testing/TreeNodes.h"
#include "CatalogueNodes.h"

#include <QAccessible>
#include <QPointer>
#include <QProcess>
#include <QTreeWidget>
#include <QtTest>

#include <unistd.h>

#include <vector>

namespace {

// Each change of a node's expanded state, as "<caption> expanded" or "<caption> collapsed".
QStringList& Heard()
{
    static QStringList heard;
    return heard;
}

void Hear(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::StateChanged)
        return;
    const QAccessible::State changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    QAccessibleInterface* node = event->accessibleInterface();
    if (!changed.expanded || !node || node->role() != QAccessible::TreeItem)
        return;
    Heard() << node->text(QAccessible::Name) + (node->state().expanded ? " expanded" : " collapsed");
}

} // namespace

class TestForm1AtspiX11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void expandAndCollapse_areAnnounced_data();
    void expandAndCollapse_areAnnounced();
};

void TestForm1AtspiX11::expandAndCollapse_areAnnounced_data()
{
    QTest::addColumn<int>("langue");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("heard");
    const QString root = QStringLiteral("Cheats warcraft III - global info");
    QTest::newRow("the root opened and closed")
        << 2 << QList<int>{Qt::Key_Right, Qt::Key_Left} << QStringList{root + " expanded", root + " collapsed"};
    QTest::newRow("a category opened, in French")
        << 1 << QList<int>{Qt::Key_Right, Qt::Key_Down, Qt::Key_Right}
        << QStringList{"Cheats warcraft III - infos generales expanded", "ressources expanded"};
    QTest::newRow("moving only: nothing") << 2 << QList<int>{Qt::Key_Down, Qt::Key_Up} << QStringList{};
}

void TestForm1AtspiX11::expandAndCollapse_areAnnounced()
{
    QFETCH(int, langue);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, heard);
    // Qt joins the accessibility bus asynchronously.
    QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "no accessibility bus: Qt tells nothing", 10000);
    Module1::LangueActive = qint16(langue);
    QPointer<Form1> form = new Form1;
    const auto closing = qScopeGuard([&] { delete form.data(); });
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    auto* tree = form->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree));
    tree->setCurrentItem(platform::testing::Node(tree, 1));
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(&Hear);
    const auto uninstall = qScopeGuard([&] { QAccessible::installUpdateHandler(previous); });
    Heard().clear();
    for (int key : keys)
        QTest::keyClick(tree, Qt::Key(key));
    QCOMPARE(Heard(), heard);
}

int main(int argc, char* argv[])
{
    // Once on the caller's bus: again on a private one, which goes when the test ends.
    if (!qEnvironmentVariableIsSet("QUILLMARK_PRIVATE_BUS")) {
        setenv("QUILLMARK_PRIVATE_BUS", "1", 1);
        std::vector<char*> args{const_cast<char*>("dbus-run-session"), const_cast<char*>("--")};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("dbus-run-session", args.data());
        perror("dbus-run-session");
        return 2;
    }
    // The accessibility bus is started on demand; asked for before the application starts,
    // Qt finds it there. Qt speaks on it once a screen reader says it listens, which none does here.
    if (QProcess::execute(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                                        QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                        QStringLiteral("org.a11y.Bus.GetAddress")})
        != 0) {
        fprintf(stderr, "the accessibility bus (at-spi2-core) does not start\n");
        return 2;
    }
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    QApplication app(argc, argv);
    TestForm1AtspiX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_form1_atspi_x11.moc"
