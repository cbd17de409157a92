// The print preview on a real X server: what a user's session shows on the console
// while reading, selecting, printing through the real Print dialog and closing; and what
// a Print to File with the dialog's own defaults writes, under X11 and under Wayland.
#include "catalogue/Module1.h"
#include "platform/testing/ModalPoller.h"
#include "platform/testing/PdfText.h"
#include "printing/Form4.h"
#include "platform/testing/ConsoleMessages.h"
#include "platform/testing/LanguageRows.h"
#include "platform/testing/ScopedEnv.h"
#include "platform/testing/Weston.h"
#include "platform/testing/WhenShown.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using platform::testing::ModalPoller;

// Drives the preview through its own widgets, then checks the PDF it wrote and, for a normal
// session, that the console stayed silent. Each case sets the shared Form4::Printer() before
// opening its form, and arms its watcher before the call that blocks in a modal loop. The rows for
// Wayland run in two processes: the first makes the home folder, starts this same program under
// Weston and checks that the file exists; the second finds itself on the wayland platform, prints
// and checks the contents.
class TestForm4X11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void normalUse_printsNoWarnings_data();
    void normalUse_printsNoWarnings();
    void print_dialogDefaultsWriteTheProgramsPdf_data();
    void print_dialogDefaultsWriteTheProgramsPdf();
};

void TestForm4X11::normalUse_printsNoWarnings_data()
{
    platform::testing::AddLanguageRows("langue", 1, 2);
}

void TestForm4X11::normalUse_printsNoWarnings()
{
    QFETCH(int, langue);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("preview.pdf"));
    // Made before the form, so that messages from building it count too.
    platform::testing::ConsoleMessages console;

    Module1::LangueActive = qint16(langue);
    Module1::RemplirTextes(qint16(langue));
    // A name ending in .pdf turns QPrinter to PDF output, so accepting the dialog writes this file
    // and needs no print server.
    Form4::Printer().setOutputFileName(pdf);

    QPointer<Form4> form = new Form4;
    QString selected;
    bool printDialogSeen = false;
    // The whole session runs in this callback, inside exec(). It must end with the click on
    // Command2, which closes the form; otherwise exec() would not return.
    ModalPoller preview(ModalPoller::Named(QStringLiteral("Form4")), [&](QWidget* w) {
        auto* pane = w->findChild<QTextEdit*>(QStringLiteral("RichTextBox1"));
        // A warning rather than a QVERIFY, which would leave the callback with the form still
        // open.
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("the preview was never exposed");
        // Scrolled before selecting because the mouse points below are viewport coordinates: the
        // same points cover other text at another scroll position.
        pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum() / 2);
        // Select with the mouse, as a user does, then print the selection.
        QWidget* view = pane->viewport();
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(10, 40));
        QTest::mouseMove(view, QPoint(200, 120));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(200, 120));
        selected = pane->textCursor().selectedText();
        ModalPoller printDialog([](QWidget* d) { return qobject_cast<QPrintDialog*>(d) != nullptr; },
                                [&](QWidget* d) {
                                    printDialogSeen = true;
                                    // Lets the dialog be drawn, so that messages from doing so
                                    // appear before it closes.
                                    QTest::qWait(50);
                                    static_cast<QDialog*>(d)->accept();
                                });
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        w->resize(900, 650);
        QTest::qWait(50);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    });
    form->exec();
    // The form is not deleted here: it has to go by itself after closing, perhaps in a later pass
    // of the event loop, hence the wait.
    QTRY_VERIFY(form.isNull());
    console.Stop();

    QVERIFY(preview.Seen());
    QVERIFY(printDialogSeen);
    QVERIFY(!selected.isEmpty());
    const auto printed = platform::testing::ReadPdf(pdf);
    QVERIFY(printed.read);
    QCOMPARE(platform::testing::WithoutBlanks(printed.text), platform::testing::WithoutBlanks(selected));
    QVERIFY2(console.isEmpty(), qPrintable(console.Text()));
}

void TestForm4X11::print_dialogDefaultsWriteTheProgramsPdf_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<bool>("documents"); // whether the home has a documents folder
    for (const char* system : {"xcb", "wayland"}) {
        // The row's name also selects it in the second process, which is started with the case's
        // name, a colon and this tag.
        QTest::addRow("%s, documents folder", system) << system << true;
        QTest::addRow("%s, home alone", system) << system << false;
    }
}

void TestForm4X11::print_dialogDefaultsWriteTheProgramsPdf()
{
    QFETCH(QString, system);
    QFETCH(bool, documents);
    const bool onWayland = system == QLatin1String("wayland");
    // Tells the two processes of a Wayland row apart: on another platform the row only launches
    // the second one, on wayland it really prints.
    const bool client = QGuiApplication::platformName() == QLatin1String("wayland");
    if (!onWayland && client)
        QSKIP("an X11 row, in the process run for a Wayland one");

    // A new user's home: no file chosen yet, and the documents folder where the desktop
    // puts it when it has one.
    std::optional<QTemporaryDir> made;
    // The second process keeps the HOME it was given. The first owns the folder through `made`,
    // which deletes it on return, after the other has finished.
    QString home = qEnvironmentVariable("HOME");
    if (!client) {
        made.emplace();
        QVERIFY(made->isValid());
        home = made->path();
        if (documents)
            QVERIFY(QDir(home).mkdir(QStringLiteral("Documents")));
    }
    // For a home of /tmp/a this gives /tmp/a/Documents/quillmark.pdf, or /tmp/a/quillmark.pdf
    // without the folder.
    const QString expected = home + (documents ? QStringLiteral("/Documents") : QString()) + QStringLiteral("/quillmark.pdf");

    if (onWayland && !client) {
        // The same row again, in a process of its own on a compositor of its own.
        platform::testing::Weston weston;
        QVERIFY2(weston.Problem().isEmpty(), qPrintable(weston.Problem()));
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), home);
        // Qt reads the place of the documents folder from user-dirs.dirs under this directory, so
        // changing HOME alone could still lead to the real user's folder.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        const platform::testing::ClientRun run = weston.Run(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("print_dialogDefaultsWriteTheProgramsPdf:") + QLatin1String(QTest::currentDataTag())},
            environment);
        QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.output));
        QVERIFY(QFile::exists(expected));
        return;
    }
    std::optional<platform::testing::ScopedEnv> homeVariable;
    std::optional<platform::testing::ScopedEnv> config;
    if (!client) {
        homeVariable.emplace("HOME", QFile::encodeName(home));
        config.emplace("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    }

    Module1::LangueActive = 2;
    Module1::RemplirTextes(2);
    // Clears the path that the other case leaves in the shared printer, so the dialog has to come
    // up with a name itself.
    Form4::Printer().setOutputFileName(QString());
    QPointer<Form4> form = new Form4;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QString offered;
    bool confirmed = false;
    platform::testing::WhenShown onDialog(QStringLiteral("CommonDialog1"), [&](QWidget* d) {
        // A machine with printers preselects one: the user takes Qt's file entry, the last.
        if (auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers")))
            printers->setCurrentIndex(printers->count() - 1);
        if (auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename")))
            offered = file->text();
        static_cast<QDialog*>(d)->accept();
        // The dialog stays open when it does not accept the file name, so being hidden right after
        // accept() means the name was taken.
        confirmed = d->isHidden();
    });
    // The main window's modal loop is not there: the dialog's own runs inside the click.
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    // Read before close(), after which the form may delete itself.
    const QString whole = form->findChild<QTextEdit*>(QStringLiteral("RichTextBox1"))->toPlainText();
    form->close();
    QVERIFY(onDialog.Seen());
    QCOMPARE(offered, expected);
    QVERIFY2(confirmed, "the dialog would not take its own file name");

    // Reads from the expected path, so a file written elsewhere shows up as empty information.
    const QHash<QString, QString> info = platform::testing::ReadPdfInfo(expected);
    QVERIFY2(!info.isEmpty(), "pdfinfo could not read the file");
    QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("WARCRAFT III CHEAT CODES - By Dorvan"));
    // QUILLMARK_VERSION must be a string literal, since the two are joined at compile time.
    QCOMPARE(info.value(QStringLiteral("Creator")), QStringLiteral("Quillmark " QUILLMARK_VERSION));
    // The whole catalogue, to its last entry.
    const auto printed = platform::testing::ReadPdf(expected);
    QVERIFY(printed.read);
    QCOMPARE(printed.pages, info.value(QStringLiteral("Pages")).toInt());
    QCOMPARE(platform::testing::WithoutBlanks(printed.text),
             platform::testing::WithoutBlanks(whole));
}

// The exit code of this program is 0 only when no check failed, which is what the first process of
// a Wayland row relies on.
QTEST_MAIN(TestForm4X11)
#include "tst_form4_x11.moc"
