// The main window on a real X server: what a user's session shows on the console, and
// what keys pressed on the keyboard, through the server, show.
#include "catalogue/Module1.h"
#include "main_window/Form1.h"
#include "platform/testing/ConsoleMessages.h"
#include "platform/testing/LanguageRows.h"
#include "platform/testing/ModalPoller.h"
#include "platform/testing/TreeNodes.h"
#include "CatalogueNodes.h"
#include "platform/testing/XKeys.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QPointer>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QtTest>

using platform::testing::Node;
using platform::testing::SelectedIndex;

namespace {

// Everything the details pane shows: which controls, and their texts.
QStringList PaneShown(QWidget* form)
{
    QStringList shown;
    // The visibility goes into the line beside the text, so a label that keeps its text but gets
    // hidden still makes two lists differ.
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "LblMessage", "LblExemple"}) {
        auto* label = form->findChild<QLabel*>(QLatin1String(name));
        shown << QStringLiteral("%1 %2 %3").arg(QLatin1String(name), label->isVisible() ? "shown" : "hidden",
                                                  label->text());
    }
    // A missing box gets a line of its own, so the list has seven entries either way and can be
    // taken before the box exists.
    auto* box = form->findChild<QPlainTextEdit*>(QStringLiteral("LblDescription"));
    shown << (box ? QStringLiteral("LblDescription %1 %2").arg(box->isVisible() ? "shown" : "hidden", box->toPlainText())
                  : QStringLiteral("no LblDescription"));
    return shown;
}

} // namespace

class TestForm1X11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void normalUse_printsNoWarnings_data();
    void normalUse_printsNoWarnings();
    void keyboard_activationShowsWhatAClickShows_data();
    void keyboard_activationShowsWhatAClickShows();
    void printDialog_inTheActiveLanguage_data();
    void printDialog_inTheActiveLanguage();
};

void TestForm1X11::normalUse_printsNoWarnings_data()
{
    platform::testing::AddLanguageRows("langue", 1, 2);
}

void TestForm1X11::normalUse_printsNoWarnings()
{
    QFETCH(int, langue);
    // Stands before the form is made and stops only once the form is gone, so building, use and
    // destruction all fall within it.
    platform::testing::ConsoleMessages console;
    Module1::LangueActive = qint16(langue);
    QPointer<Form1> form = new Form1;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    auto* tree = form->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    // An item under a closed branch has no visible rectangle, and the clicks below aim at the
    // centre of one.
    tree->expandAll();
    for (int index : {FirstEntry(), LevelEntry(), 1, LevelCategory()}) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(Node(tree, index)).center());
        QTest::qWait(10);
    }
    // Picks the language that is not active: with langue 1 the form was loaded in French, so
    // mnuenglish is triggered.
    form->findChild<QAction*>(QLatin1String(langue == 1 ? "mnuenglish" : "mnufrancais"))->trigger();
    form->resize(900, 700);
    QTest::qWait(50);
    form->findChild<QAction*>(QStringLiteral("mnuQuitter"))->trigger();
    // The QPointer turns null when the form is destroyed; polling keeps the event loop running, so
    // a deletion put off until later still counts.
    QTRY_VERIFY(form.isNull());
    console.Stop();
    QVERIFY2(console.isEmpty(), qPrintable(console.Text()));
}

void TestForm1X11::keyboard_activationShowsWhatAClickShows_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("Return") << "Return";
    QTest::newRow("keypad Enter") << "KP_Enter";
    QTest::newRow("Space") << "space";
}

void TestForm1X11::keyboard_activationShowsWhatAClickShows()
{
    QFETCH(QString, key);
    Module1::LangueActive = 2;
    QPointer<Form1> form = new Form1;
    // A failed QVERIFY or QCOMPARE returns at once, and the guard still deletes the form; if the
    // form is already gone, it deletes null, which does nothing.
    const auto closing = qScopeGuard([&] { delete form.data(); });
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    auto* tree = form->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    // Keys sent through the server go to whatever holds the focus, so the tree must have it before
    // the first press.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree));
    // Without this wait the list below could record "no LblDescription", and the box's later
    // arrival would pass for a change made by the key.
    QTRY_VERIFY(form->findChild<QPlainTextEdit*>(QStringLiteral("LblDescription")));
    const QStringList information = PaneShown(form);

    // Down to the first entry: the root, open it, the first category, open it, its first entry.
    QString failure = platform::testing::PressXKeys({"Down", "Right", "Down", "Right", "Down"});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Key presses come back from the server as events some time later, hence a polled comparison.
    QTRY_COMPARE(SelectedIndex(tree), FirstEntry());
    // Moving the selection must leave the pane alone. A change that should not happen cannot be
    // polled for, so it gets 100 ms to appear before the comparison.
    QTest::qWait(100);
    QCOMPARE(PaneShown(form), information);

    failure = platform::testing::PressXKeys({key});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QTRY_VERIFY(PaneShown(form) != information);
    const QStringList byKey = PaneShown(form);
    QCOMPARE(SelectedIndex(tree), FirstEntry());

    // The same node shown by the mouse, from the general information again.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(Node(tree, 1)).center());
    // Proves that the pane left the entry; otherwise the last click could do nothing and the next
    // comparison would still hold.
    QVERIFY(PaneShown(form) != byKey);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(Node(tree, FirstEntry())).center());
    QCOMPARE(PaneShown(form), byKey);
    // contains() on a string list matches whole elements, so the example must be visible and its
    // text exactly the table's.
    QVERIFY(byKey.contains(QStringLiteral("LblExemple shown ") + Module1::TabExemple(FirstEntry())));
}

void TestForm1X11::printDialog_inTheActiveLanguage_data()
{
    QTest::addColumn<QList<int>>("langues"); // at the load, then each chosen from the menu
    // The dialog's title, its buttons' captions, the captions of the printer's name and the output file.
    QTest::addColumn<QStringList>("texts");
    // The order is that in which the dialog is read below: title, buttons, then the two field
    // labels. The ampersands belong to the texts, as text() returns them too.
    const QStringList french{"Imprimer", "Im&primer", "Annuler", "&Options >>", "&Nom :", "&Fichier de sortie :"};
    const QStringList english{"Print", "&Print", "Cancel", "&Options >>", "&Name:", "Output &file:"};
    QTest::newRow("French") << QList<int>{1} << french;
    QTest::newRow("English") << QList<int>{2} << english;
    QTest::newRow("French, then English") << QList<int>{1, 2} << english;
    QTest::newRow("English, then French") << QList<int>{2, 1} << french;
}

void TestForm1X11::printDialog_inTheActiveLanguage()
{
    QFETCH(QList<int>, langues);
    QFETCH(QStringList, texts);
    using platform::testing::ModalPoller;
    Module1::LangueActive = qint16(langues.first());
    QPointer<Form1> form = new Form1;
    const auto closing = qScopeGuard([&] { delete form.data(); });
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // With {1, 2} the form loads in French and mid(1) leaves {2}, which triggers mnuenglish; with
    // {1} the loop does not run.
    for (int langue : langues.mid(1))
        form->findChild<QAction*>(QLatin1String(langue == 1 ? "mnufrancais" : "mnuenglish"))->trigger();

    QStringList shown;
    bool dialogSeen = false;
    // Both pollers are set up before the action that opens their window, and Seen() is read
    // straight after that action, so each window has to be handled and closed while the action
    // runs.
    ModalPoller preview(ModalPoller::Named(QStringLiteral("Form4")), [&](QWidget* form4) {
        ModalPoller printDialog([](QWidget* d) { return qobject_cast<QPrintDialog*>(d) != nullptr; },
                                [&](QWidget* d) {
                                    // Only a warning: QVERIFY would return from this lambda alone,
                                    // before reject(), and leave the dialog open.
                                    if (!QTest::qWaitForWindowExposed(d))
                                        qWarning("the Print dialog was never exposed");
                                    shown << d->windowTitle();
                                    for (QAbstractButton* b : d->findChild<QDialogButtonBox*>()->buttons())
                                        shown << b->text();
                                    // The labels are found through the field they are buddy to,
                                    // since their texts are what is being tested. The outer loop
                                    // fixes the order, printer name first.
                                    for (const char* field : {"printers", "filename"})
                                        for (QLabel* l : d->findChildren<QLabel*>())
                                            if (l->buddy() && l->buddy()->objectName() == QLatin1String(field))
                                                shown << l->text();
                                    static_cast<QDialog*>(d)->reject();
                                });
        QTest::mouseClick(form4->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        // Copied out because printDialog ends with this lambda, while the check comes after the
        // preview has closed.
        dialogSeen = printDialog.Seen();
        form4->close();
    });
    form->findChild<QAction*>(QStringLiteral("mnuimpression"))->trigger();
    QVERIFY(preview.Seen());
    QVERIFY(dialogSeen);
    QCOMPARE(shown, texts);
}

QTEST_MAIN(TestForm1X11)
#include "tst_form1_x11.moc"
