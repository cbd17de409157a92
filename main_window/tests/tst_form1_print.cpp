// The Print menu of the main window: the preview it opens and the language it composes.
#include "catalogue/Module1.h"
#include "main_window/Form1.h"
#include "platform/testing/ModalPoller.h"

#include <QAction>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using platform::testing::ModalPoller;

namespace {

// What the preview showed while it was open.
struct Preview {
    // Stays false when the preview was never met; the other fields then keep their defaults and
    // say nothing.
    bool seen = false;
    bool gone = false; // deleted once closed, by the time the menu command returned
    bool overMainWindow = false;
    bool applicationModal = false;
    QString print;
    QString title;
    // With CR LF line ends, as in the catalogue's texts, so that these can be searched for in it
    // as they are.
    QString document;
};

} // namespace

class TestForm1Print : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void printMenu_opensThePreviewModallyOverTheMainWindow();
    void printMenu_composesTheLanguageActiveAtEachOpening_data();
    void printMenu_composesTheLanguageActiveAtEachOpening();

private:
    void open(qint16 langue);
    // Null when the window has no action of that name.
    QAction* action(const char* name) { return form->findChild<QAction*>(QLatin1String(name)); }
    // Chooses Print, reads the preview and closes it with its Cancel button.
    Preview printAndCancel();

    QPointer<Form1> form;
};

void TestForm1Print::cleanup()
{
    delete form.data();
}

void TestForm1Print::open(qint16 langue)
{
    // Set before the window is built, which loads in the active language.
    Module1::LangueActive = langue;
    form = new Form1;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

// Triggering Print does not return until the preview is closed, so the poller is set up first and
// does its work while the preview is open: it copies what the test needs, then clicks Cancel. The
// values have to be copied there, since the widgets may be gone by the time trigger() returns.
Preview TestForm1Print::printAndCancel()
{
    Preview seen;
    // Lives outside the callback so that it can tell, after the command has returned, whether the
    // preview was destroyed.
    QPointer<QWidget> preview;
    ModalPoller poller(ModalPoller::Named(QStringLiteral("Form4")), [&](QWidget* w) {
        preview = w;
        seen.seen = true;
        seen.overMainWindow = w->parentWidget() == form.data();
        seen.applicationModal = w->windowModality() == Qt::ApplicationModal
                                && QApplication::activeModalWidget() == w;
        seen.print = w->findChild<QPushButton*>(QStringLiteral("Command1"))->text();
        seen.title = w->windowTitle();
        seen.document = w->findChild<QTextEdit*>(QStringLiteral("RichTextBox1"))->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    });
    action("mnuimpression")->trigger();
    // A QPointer that was never set is null too, so the preview counts as gone only if it was seen
    // first.
    seen.gone = seen.seen && preview.isNull();
    return seen;
}

void TestForm1Print::printMenu_opensThePreviewModallyOverTheMainWindow()
{
    open(1);
    const Preview seen = printAndCancel();
    QVERIFY(seen.seen);
    QVERIFY(seen.gone);
    QVERIFY(seen.overMainWindow);
    QVERIFY(seen.applicationModal);
    // No dialog may stay behind as a hidden child of the main window, where one would pile up at
    // each printing.
    QVERIFY(form->findChildren<QDialog*>().isEmpty());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(form->isVisible());
}

void TestForm1Print::printMenu_composesTheLanguageActiveAtEachOpening_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("switchTo"); // the Language menu item chosen before Print
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("title");
    const QString fr = QString::fromUtf8("Aperçu avant impression...");
    QTest::newRow("French, then English") << 1 << "mnuenglish" << "&Print..." << "Print preview...";
    QTest::newRow("English, then French") << 2 << "mnufrancais" << "&Imprimer..." << fr;
}

void TestForm1Print::printMenu_composesTheLanguageActiveAtEachOpening()
{
    QFETCH(int, start);
    QFETCH(QString, switchTo);
    QFETCH(QString, print);
    QFETCH(QString, title);
    open(qint16(start));
    // The first opening is in the starting language, so the second one shows whether the preview
    // is composed anew or keeps its earlier text.
    const Preview before = printAndCancel();
    QVERIFY(before.seen);
    // Copied before the switch, because the language command replaces the text held in Module1.
    const QString oldInfo = Module1::InfoGenerale;
    QVERIFY(before.document.contains(oldInfo));

    action(qPrintable(switchTo))->trigger();
    const Preview after = printAndCancel();
    QVERIFY(after.seen);
    QVERIFY(after.gone);
    QCOMPARE(after.print, print);
    QCOMPARE(after.title, title);
    // Shows that the switch really changed the catalogue, which gives the two checks after it
    // their meaning: the new text is in the document and the old one is not.
    QVERIFY(Module1::InfoGenerale != oldInfo);
    QVERIFY(after.document.contains(Module1::InfoGenerale));
    QVERIFY(!after.document.contains(oldInfo));
    // Nodes are numbered from 1 up to and including NodeCount(). A failure reports the number of
    // the node whose description is missing.
    for (int i = 1; i <= Module1::NodeCount(); ++i)
        QVERIFY2(after.document.contains(Module1::TabDescription(i)), qPrintable(QString::number(i)));
}

QTEST_MAIN(TestForm1Print)
#include "tst_form1_print.moc"
