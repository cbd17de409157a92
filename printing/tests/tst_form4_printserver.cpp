// The Print command against a real print server (a private cupsd) and the real Print
// dialog, answered as a user would through its own widgets.
#include "catalogue/Module1.h"
#include "platform/testing/ModalPoller.h"
#include "platform/testing/PdfText.h"
#include "platform/testing/PrintServer.h"
#include "printing/Form4.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <optional>

using platform::testing::ModalPoller;
using platform::testing::PrintServer;
using platform::testing::ReadPdf;
using platform::testing::WithoutBlanks;

// Each case clicks Command1 on a fresh Form4 and answers the real QPrintDialog from a ModalPoller
// while that click is still held in the modal loop. A job that goes through comes back from the
// private server as a PDF, whose text is compared with the preview's. One server and one shared
// Form4::Printer() serve the whole run, so the queue, the job count and the printer settings carry
// over between cases. The server must therefore start before Qt is asked about printers, and a
// case that disturbs it puts it right before judging the outcome.
class TestForm4PrintServer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls initTestCase() and cleanupTestCase() once around the whole run, but init() and
    // cleanup() around each data row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void dialog_pageRangeChoicesStayDisabled();
    // Qt Test calls this slot only to build the table, then runs the slot of the same name without
    // _data once per row.
    void print_jobHoldsTheDocumentWhateverTheRange_data();
    void print_jobHoldsTheDocumentWhateverTheRange();
    void print_refusedJobIsToldWithTheServersWords_data();
    void print_refusedJobIsToldWithTheServersWords();
    void print_serverThatDoesNotAnswerIsToldWithinSeconds_data();
    void print_serverThatDoesNotAnswerIsToldWithinSeconds();

private:
    // Clicks Print, lets `answer` act on the real dialog, confirms it and returns the job.
    QString printThroughTheDialog(const std::function<void(QPrintDialog&)>& answer);
    // Clicks the dialog's OK button; without one, rejects it and answers false.
    static bool confirm(QPrintDialog& dialog);

    std::unique_ptr<PrintServer> server;
    // Turns null if the form is destroyed elsewhere, so the delete in cleanup() cannot meet a
    // dangling pointer.
    QPointer<Form4> form;
    // Jobs expected on the server over the whole run, not in one case: after two successful
    // prints, the next one asks for three and takes the last. Refused and timed-out prints are not
    // counted.
    int jobs = 0;
};

void TestForm4PrintServer::initTestCase()
{
    // Before anything reaches the print system, so that Qt sees this server alone.
    server = std::make_unique<PrintServer>();
    // A failure in initTestCase() makes Qt Test skip all the cases, so none runs against a server
    // that did not start.
    QVERIFY2(server->Ready(), qPrintable(server->Why()));
    QCOMPARE(QPrinterInfo::defaultPrinterName(), QString::fromLatin1(PrintServer::Queue));
    QPrinter& device = Form4::Printer();
    QCOMPARE(device.printerName(), QString::fromLatin1(PrintServer::Queue));
    // Only the native format sends pages to the queue; with PdfFormat the printer would write a
    // file and the server would get no job.
    QCOMPARE(device.outputFormat(), QPrinter::NativeFormat);
}

void TestForm4PrintServer::cleanupTestCase()
{
    server.reset();
}

void TestForm4PrintServer::init()
{
    // Set again for each row because these are globals: the French timeout row leaves LangueActive
    // at 1.
    Module1::LangueActive = 2;
    Module1::RemplirTextesEN();
    form = new Form4;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void TestForm4PrintServer::cleanup()
{
    // A failure against the server says what the server itself saw.
    if (QTest::currentTestFailed())
        qInfo("the print server %s; its log:\n%s", server->Running() ? "still runs" : "has stopped",
              qPrintable(server->log()));
    delete form.data();
    // The printer outlives the form, so the 2 of the two-copies row would otherwise still be there
    // for later prints.
    Form4::Printer().setCopyCount(1);
}

// Finds OK by its standard button, not its label, so the dialog's language does not matter. The
// reject() is needed when there is none: an open dialog would keep the click on Command1 from ever
// returning.
bool TestForm4PrintServer::confirm(QPrintDialog& dialog)
{
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
        if (QAbstractButton* ok = box->button(QDialogButtonBox::Ok)) {
            QTest::mouseClick(ok, Qt::LeftButton);
            return true;
        }
    dialog.reject();
    return false;
}

// Gives an empty string when the dialog was not seen or not confirmed, or when the server's job
// count is not the expected one; callers take that as failure. The poller must be armed before the
// click, which returns only after the dialog has closed.
QString TestForm4PrintServer::printThroughTheDialog(const std::function<void(QPrintDialog&)>& answer)
{
    bool confirmed = false;
    ModalPoller poller([](QWidget* w) { return qobject_cast<QPrintDialog*>(w) != nullptr; },
                       [&](QWidget* w) {
                           auto& dialog = *static_cast<QPrintDialog*>(w);
                           answer(dialog);
                           confirmed = confirm(dialog);
                       },
                       10000);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    // Leaves before the counter moves, so a print that was never confirmed does not shift the
    // count expected of the next one.
    if (!poller.Seen() || !confirmed)
        return QString();
    const QStringList done = server->Jobs(++jobs);
    return done.size() == jobs ? done.last() : QString();
}

void TestForm4PrintServer::dialog_pageRangeChoicesStayDisabled()
{
    // Findings are gathered here and checked after the dialog closes: a failing QVERIFY inside the
    // lambda would leave only the lambda.
    QStringList enabled;
    QStringList missing;
    const QString job = printThroughTheDialog([&](QPrintDialog& dialog) {
        // Picking another printer makes Qt's dialog refresh its choices.
        if (auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers")))
            printers->setCurrentIndex(printers->currentIndex());
        // These are object names inside Qt's own dialog. One that is not found is reported as
        // missing, so a renamed widget fails the case instead of passing for disabled.
        for (const char* name : {"printRange", "from", "to", "pagesRadioButton", "pagesLineEdit", "pageSetCombo"}) {
            auto* widget = dialog.findChild<QWidget*>(QLatin1String(name));
            if (!widget)
                missing << QLatin1String(name);
            else if (widget->isEnabled())
                enabled << QLatin1String(name);
        }
        // Goes into the same list, so one comparison against an empty list covers the missing,
        // unchecked and disabled cases too.
        auto* all = dialog.findChild<QRadioButton*>(QStringLiteral("printAll"));
        if (!all || !all->isChecked() || !all->isEnabled())
            enabled << QStringLiteral("printAll not the choice");
    });
    QVERIFY2(!job.isEmpty(), qPrintable(server->log()));
    QCOMPARE(missing, QStringList());
    QCOMPARE(enabled, QStringList());
}

void TestForm4PrintServer::print_jobHoldsTheDocumentWhateverTheRange_data()
{
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QString>("forced"); // what is pushed past the dialog's disabled widgets
    QTest::addColumn<int>("copies");
    QTest::newRow("whole catalogue, pages 1 to 1") << false << "pages from" << 1;
    QTest::newRow("whole catalogue, odd pages only") << false << "odd pages" << 1;
    QTest::newRow("selection, pages 1 to 1") << true << "pages from" << 1;
    // The empty string matches neither branch of the body, so only the copy count differs from a
    // plain print.
    QTest::newRow("whole catalogue, two copies") << false << "" << 2;
}

void TestForm4PrintServer::print_jobHoldsTheDocumentWhateverTheRange()
{
    QFETCH(bool, selection);
    QFETCH(QString, forced);
    QFETCH(int, copies);
    auto* pane = form->findChild<QTextEdit*>(QStringLiteral("RichTextBox1"));
    if (selection) {
        const QString plain = pane->document()->toPlainText();
        QTextCursor cursor = pane->textCursor();
        // A paragraph break counts as one cursor position and as one newline in toPlainText(), so
        // an index into the text serves as a position in the document.
        cursor.setPosition(int(plain.indexOf(QStringLiteral("MarbleDusk"))));
        // KeepAnchor moves only the free end: a name found at 500 gives the selection 500 to 560.
        cursor.setPosition(cursor.position() + 60, QTextCursor::KeepAnchor);
        pane->setTextCursor(cursor);
    }
    const QString expected = selection ? pane->textCursor().selectedText() : pane->toPlainText();

    const QString job = printThroughTheDialog([&](QPrintDialog& dialog) {
        if (forced == QLatin1String("pages from")) {
            // Setters work on disabled widgets, where a click would do nothing, so the range
            // reaches the dialog in spite of its locked choices.
            dialog.findChild<QSpinBox*>(QStringLiteral("from"))->setValue(1);
            dialog.findChild<QSpinBox*>(QStringLiteral("to"))->setValue(1);
            dialog.findChild<QRadioButton*>(QStringLiteral("printRange"))->setChecked(true);
        } else if (forced == QLatin1String("odd pages")) {
            auto* set = dialog.findChild<QComboBox*>(QStringLiteral("pageSetCombo"));
            set->setCurrentIndex(1);
        }
        dialog.findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(copies);
    });
    QVERIFY2(!job.isEmpty(), qPrintable(server->log()));
    const auto printed = ReadPdf(job);
    QVERIFY2(printed.read, qPrintable(job));
    const QString once = WithoutBlanks(expected);
    // With the text AB and two copies this expects ABAB: the copies follow each other as whole
    // documents, not page by page.
    QCOMPARE(WithoutBlanks(printed.text), QString(once).repeated(copies));
    // Keeps the range rows meaningful: if the catalogue fitted on one page, a range of 1 to 1
    // would drop nothing. Two copies need at least four pages.
    if (!selection)
        QVERIFY2(printed.pages >= 2 * copies, qPrintable(QString::number(printed.pages)));
    // The preview stays open, with its selection.
    QVERIFY(form->isVisible());
    QCOMPARE(pane->textCursor().hasSelection(), selection);
}

void TestForm4PrintServer::print_refusedJobIsToldWithTheServersWords_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("message");
    // The words in parentheses are the server's and are compared letter for letter, so a server
    // that phrases them otherwise fails the row.
    QTest::newRow("queue takes no jobs")
        << "reject"
        << "The document could not be printed: the printer refused the document (Destination \"QuillmarkPDF\" is "
           "not accepting jobs).";
    QTest::newRow("queue deleted while the dialog is open")
        << "delete"
        << "The document could not be printed: the printer refused the document (The printer or class does not exist).";
}

void TestForm4PrintServer::print_refusedJobIsToldWithTheServersWords()
{
    QFETCH(QString, refusal);
    QFETCH(QString, message);
    const bool reject = refusal == QLatin1String("reject");
    // Jobs are refused before Print is clicked, whereas the deletion waits until the dialog is up,
    // so that it opens with the queue still there. A command that cannot be started gives a
    // negative result, so 0 rules that out too.
    if (reject)
        QCOMPARE(QProcess::execute(QStringLiteral("cupsreject"), {QLatin1String(PrintServer::Queue)}), 0);
    QString shown;
    // Both pollers must exist before the click: the dialog and then the message box open inside
    // it, and control comes back only when both are closed.
    ModalPoller said(ModalPoller::Named(QStringLiteral("ErreurImpression")), [&](QWidget* w) {
        shown = static_cast<QMessageBox*>(w)->text();
        w->close();
    });
    bool confirmed = false;
    bool removed = false;
    ModalPoller dialog([](QWidget* w) { return qobject_cast<QPrintDialog*>(w) != nullptr; },
                       [&](QWidget* w) {
                           if (!reject)
                               removed = server->RemoveQueue();
                           confirmed = confirm(*static_cast<QPrintDialog*>(w));
                       });
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    // The queue is restored before the outcome is checked, because a failing check returns at once
    // and would leave later rows without a working queue.
    if (reject)
        QCOMPARE(QProcess::execute(QStringLiteral("cupsaccept"), {QLatin1String(PrintServer::Queue)}), 0);
    else
        QVERIFY2(removed && server->AddQueue(), qPrintable(server->Why()));
    QVERIFY(confirmed);
    QVERIFY(said.Seen());
    QCOMPARE(shown, message);
    QVERIFY(form->isVisible());

    // With the queue back, it takes the next job, and nothing is said.
    const QString job = printThroughTheDialog([](QPrintDialog&) {});
    // Also shows that the refused try left no job behind, since the list must have exactly the
    // expected length.
    QVERIFY2(!job.isEmpty(), qPrintable(server->log()));
}

void TestForm4PrintServer::print_serverThatDoesNotAnswerIsToldWithinSeconds_data()
{
    QTest::addColumn<bool>("inDialog"); // frozen while the dialog is open, else before Print
    QTest::addColumn<int>("langue");
    QTest::addColumn<QString>("message"); // %1: the system's words for a timeout
    const QString english = QStringLiteral("The document could not be printed: the print server did not answer (%1).");
    QTest::newRow("frozen before Print") << false << 2 << english;
    QTest::newRow("frozen while the dialog is open") << true << 2 << english;
    QTest::newRow("frozen before Print, French")
        << false << 1 << QStringLiteral("Le document n'a pas pu être imprimé : le serveur d'impression n'a pas répondu (%1).");
}

void TestForm4PrintServer::print_serverThatDoesNotAnswerIsToldWithinSeconds()
{
    QFETCH(bool, inDialog);
    QFETCH(int, langue);
    QFETCH(QString, message);
    // Only the number changes: the texts filled by init() stay English, so the French message has
    // to follow from LangueActive alone.
    Module1::LangueActive = qint16(langue);
    // A timer of the window's event loop, which must keep running all along.
    QElapsedTimer clock;
    qint64 lastTick = 0;
    // The longest time between two ticks. Ticks at 100, 120 and 900 ms give 780, which means the
    // event loop stood still for about that long.
    qint64 longestGap = 0;
    // What was up when nothing was said, for a failure to tell.
    QString lastModal = QStringLiteral("none");
    QTimer tick;
    tick.setInterval(20);
    connect(&tick, &QTimer::timeout, this, [&] {
        if (QWidget* modal = QApplication::activeModalWidget())
            lastModal = QStringLiteral("%1 \"%2\", %3")
                            .arg(QLatin1String(modal->metaObject()->className()), modal->objectName(),
                                 modal->isActiveWindow() ? QStringLiteral("active") : QStringLiteral("not active"));
        longestGap = qMax(longestGap, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });

    QString shown;
    qint64 shownAt = -1;
    ModalPoller said(
        ModalPoller::Named(QStringLiteral("ErreurImpression")),
        [&](QWidget* w) {
            shownAt = clock.elapsed();
            shown = static_cast<QMessageBox*>(w)->text();
            w->close();
        },
        60000);
    bool frozen = false;
    // Rows without a dialog to confirm store the result of Freeze() here, so the check after the
    // click fits both kinds of row.
    bool confirmed = false;
    // Declared outside the branch because the poller must live through the click. In the other
    // rows nobody answers a print dialog, so the message has to come without one.
    std::optional<ModalPoller> dialog;
    if (inDialog)
        dialog.emplace([](QWidget* w) { return qobject_cast<QPrintDialog*>(w) != nullptr; },
                       [&](QWidget* w) {
                           frozen = server->Freeze();
                           confirmed = confirm(*static_cast<QPrintDialog*>(w));
                       });
    else
        frozen = confirmed = server->Freeze();
    // Started before the timer, whose handler reads it, and after the freeze in the rows that
    // freeze before Print.
    clock.start();
    tick.start();
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    tick.stop();
    const qint64 total = clock.elapsed();
    // Thawed ahead of the other checks, since a failing one returns and would leave the shared
    // server frozen.
    QVERIFY(server->Thaw());
    QVERIFY(frozen);
    QVERIFY(confirmed);
    QVERIFY2(said.Seen(),
             qPrintable(QStringLiteral("no message after %1 ms; the last window up: %2").arg(total).arg(lastModal)));
    // The system's wording is looked up at run time, in the local encoding, so the row does not
    // depend on the machine's language.
    QCOMPARE(shown, message.arg(QString::fromLocal8Bit(std::strerror(ETIMEDOUT))));
    qInfo("\"%s\" after %lld ms, longest stop of the event loop %lld ms", qPrintable(shown), shownAt, longestGap);
    QVERIFY2(shownAt < 15000, qPrintable(QString::number(shownAt)));
    // With a tick every 20 ms, this limit stands for about a hundred missed in a row.
    QVERIFY2(longestGap < 2000, qPrintable(QString::number(longestGap)));
    QVERIFY(form->isVisible());

    // Once the server answers again, the next print goes through, and nothing is said.
    const QString job = printThroughTheDialog([](QPrintDialog&) {});
    QVERIFY2(!job.isEmpty(), qPrintable(server->log()));
}

QTEST_MAIN(TestForm4PrintServer)
#include "tst_form4_printserver.moc"
