// The main window on a real X server: what a user's session shows on the console.
#include "catalogue/Module1.h"
#include "main_window/Form1.h"
#include "platform/controls/TreeView.h"
#include "platform/testing/ConsoleMessages.h"
#include "platform/testing/LanguageRows.h"

#include <QAction>
#include <QPointer>
#include <QtTest>

class TestForm1X11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void normalUse_printsNoWarnings_data();
    void normalUse_printsNoWarnings();
};

void TestForm1X11::normalUse_printsNoWarnings_data()
{
    platform::testing::AddLanguageRows("langue", 1, 2);
}

void TestForm1X11::normalUse_printsNoWarnings()
{
    QFETCH(int, langue);
    platform::testing::ConsoleMessages console;
    Module1::LangueActive = qint16(langue);
    QPointer<Form1> form = new Form1;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    auto* tree = form->findChild<platform::TreeView*>(QStringLiteral("TreeView1"));
    tree->expandAll();
    for (int index : {3, 12, 1, 11}) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(tree->Nodes.Item(index)->Item()).center());
        QTest::qWait(10);
    }
    form->findChild<QAction*>(QLatin1String(langue == 1 ? "mnuenglish" : "mnufrancais"))->trigger();
    form->resize(900, 700);
    QTest::qWait(50);
    form->findChild<QAction*>(QStringLiteral("mnuQuitter"))->trigger();
    QTRY_VERIFY(form.isNull());
    console.Stop();
    QVERIFY2(console.isEmpty(), qPrintable(console.Text()));
}

QTEST_MAIN(TestForm1X11)
#include "tst_form1_x11.moc"
