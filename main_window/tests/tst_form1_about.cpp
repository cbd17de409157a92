// The About command: which box it opens, and how the main window comes back.
#include "catalogue/Module1.h"
#include "main_window/Form1.h"
#include "platform/testing/ModalPoller.h"

#include <QAction>
#include <QPointer>
#include <QtTest>

using platform::testing::ModalPoller;

class TestForm1About : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void about_opensTheBoxOfTheLanguage_data();
    void about_opensTheBoxOfTheLanguage();
};

void TestForm1About::about_opensTheBoxOfTheLanguage_data()
{
    QTest::addColumn<int>("langue");
    // A language command used after the load, or empty.
    QTest::addColumn<QString>("switchTo");
    QTest::addColumn<QString>("box");
    QTest::newRow("1 French") << 1 << "" << "Form2";
    QTest::newRow("0 none chosen") << 0 << "" << "Form3";
    QTest::newRow("2 English") << 2 << "" << "Form3";
    QTest::newRow("7 other") << 7 << "" << "Form3";
    // The box follows the language of the moment, not the one the window was loaded in.
    QTest::newRow("1 then English") << 1 << "mnuenglish" << "Form3";
    QTest::newRow("2 then French") << 2 << "mnufrancais" << "Form2";
}

void TestForm1About::about_opensTheBoxOfTheLanguage()
{
    QFETCH(int, langue);
    QFETCH(QString, switchTo);
    QFETCH(QString, box);
    Module1::LangueActive = qint16(langue);
    QPointer<Form1> form = new Form1;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    if (!switchTo.isEmpty())
        form->findChild<QAction*>(switchTo)->trigger();
    const qint16 before = Module1::LangueActive;
    if (switchTo.isEmpty())
        QCOMPARE(before, qint16(langue));

    QString opened;
    QString caption;
    bool overMainWindow = false;
    bool blocksMainWindow = false;
    QPointer<QWidget> shown;
    ModalPoller onBox([](QWidget*) { return true; }, [&](QWidget* about) {
        opened = about->objectName();
        caption = about->windowTitle();
        overMainWindow = about->parentWidget() == form.data();
        blocksMainWindow = about->isModal() && QApplication::activeModalWidget() == about;
        shown = about;
        QTest::mouseClick(about->findChild<QWidget*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    form->findChild<QAction*>(QStringLiteral("mnuApropos"))->trigger();

    QVERIFY(onBox.Seen());
    QCOMPARE(opened, box);
    QCOMPARE(caption, box == QLatin1String("Form2") ? QStringLiteral("A propos...") : QStringLiteral("About..."));
    QVERIFY(overMainWindow);
    QVERIFY(blocksMainWindow);
    // OK has destroyed the box; the main window takes input again, in the same language.
    QVERIFY(shown.isNull());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(form->isVisible());
    QCOMPARE(Module1::LangueActive, before);
    delete form.data();
}

QTEST_MAIN(TestForm1About)
#include "tst_form1_about.moc"
