// The print preview's platform: the rich-text pane, the Print dialog and the printer object.
#include "platform/print/CommonDialog.h"
#include "platform/print/Printer.h"
#include "platform/controls/RichTextBox.h"
#include "platform/RuntimeError.h"
#include "platform/testing/FullDisk.h"
#include "platform/testing/ModalPoller.h"
#include "platform/testing/PdfText.h"
#include "platform/testing/RaisedError.h"
#include "platform/testing/ScopedEnv.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using platform::CommonDialog;
using platform::Printer;
using platform::RichTextBox;
using platform::RuntimeError;
using platform::testing::ErrorOf;
using platform::testing::FailureOf;
using platform::testing::ReadPdf;
using platform::testing::WithoutBlanks;

namespace {

// A pane holding "Title" bold 14 centred, then "body" regular 9 on the next line.
void Compose(RichTextBox& box)
{
    box.setSelFontSize(14);
    box.setSelAlignment(RichTextBox::rtfCenter);
    box.setSelBold(true);
    box.setSelText(QStringLiteral("Title\r\n"));
    box.setSelAlignment(RichTextBox::rtfLeft);
    box.setSelFontSize(9);
    box.setSelBold(false);
    box.setSelText(QStringLiteral("body"));
}

// A print server that never answers. It listens, so the system takes connections on its
// behalf, and nothing ever reads them. One on a local socket takes the connection and
// the request; one on TCP whose backlog is already full does not even take the connection.
// An absent one is a local socket's name with nothing behind it.
class SilentServer {
public:
    enum Kind { TakesTheRequest, BacklogFull, Absent };

    explicit SilentServer(Kind kind)
    {
        if (kind != BacklogFull) {
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("silent.sock")));
            if (kind == Absent) {
                m_address = path;
                return;
            }
            qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
            m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
                || ::listen(m_listener, 8) != 0)
                return;
            m_address = path;
            return;
        }
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A backlog of 0 holds one connection: the filler's. Later ones are left unanswered.
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_listener, 0) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_filler < 0 || ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return;
        m_address = "127.0.0.1:" + QByteArray::number(ntohs(address.sin_port));
    }
    ~SilentServer()
    {
        for (int fd : {m_filler, m_listener})
            if (fd >= 0)
                ::close(fd);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // What CUPS_SERVER names it by; empty if it could not be set up.
    QByteArray Address() const { return m_address; }

    // What the first connection sent, read without waiting.
    QByteArray Received() const
    {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return QByteArray();
        QByteArray bytes(4096, Qt::Uninitialized);
        const ssize_t got = ::read(fd, bytes.data(), size_t(bytes.size()));
        ::close(fd);
        return got > 0 ? bytes.left(got) : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    int m_listener = -1;
    int m_filler = -1;
    QByteArray m_address;
};

// A key pressed: the user acting again, after which a silent server is asked again.
void UserActs()
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &press);
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void richText_insertedRunsTakeTheFormatSetBefore();
    void richText_selectionSetReadAndReplaced_data();
    void richText_selectionSetReadAndReplaced();
    void richText_invalidValuesRaiseInvalidCall();

    void selPrint_printsSelectionOrWholeDocument_data();
    void selPrint_printsSelectionOrWholeDocument();
    void selPrint_partOfAParagraphKeepsItsAlignment_data();
    void selPrint_partOfAParagraphKeepsItsAlignment();
    void selPrint_runsOverAsManyPagesAsNeededInOneDocument();
    void selPrint_withoutOpenDocumentRaisesPrinterError();

    void printer_endDocWithoutDocumentDoesNothing();
    void printer_unwritableFileRaisesPrinterErrorAndOpensNothing();
    void printer_failureCarriesTheSystemReason_data();
    void printer_failureCarriesTheSystemReason();
    void printer_silentServerIsToldWithinItsOwnBound_data();
    void printer_silentServerIsToldWithinItsOwnBound();

    void dialog_flagsPresetTheRangeOptions_data();
    void dialog_flagsPresetTheRangeOptions();
    void dialog_answer_data();
    void dialog_answer();
    void dialog_realDialogIsModalOverItsOwnerAndEditsTheSystemPrinter();

private:
    QString pdfPath() const { return m_dir->filePath(QStringLiteral("out.pdf")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPrint::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    Printer::System().Device().setOutputFileName(pdfPath());
}

void TestPrint::cleanup()
{
    CommonDialog::setAnswerForTesting({});
    if (Printer::System().DocumentOpen())
        Printer::System().EndDoc();
}

void TestPrint::richText_insertedRunsTakeTheFormatSetBefore()
{
    RichTextBox box;
    Compose(box);
    QCOMPARE(box.Text(), QStringLiteral("Title\r\nbody"));
    QTextDocument* doc = box.document();
    QCOMPARE(doc->blockCount(), 2);
    const QTextBlock title = doc->firstBlock();
    QCOMPARE(title.text(), QStringLiteral("Title"));
    QCOMPARE(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(title.begin().fragment().charFormat().fontPointSize(), 14.0);
    QCOMPARE(title.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
    const QTextBlock body = title.next();
    QCOMPARE(body.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(body.begin().fragment().text(), QStringLiteral("body"));
    QCOMPARE(body.begin().fragment().charFormat().fontPointSize(), 9.0);
    QCOMPARE(body.begin().fragment().charFormat().fontWeight(), int(QFont::Normal));
    // The line break belongs to the run it was inserted with.
    QCOMPARE(body.charFormat().fontPointSize(), 14.0);

    // The getters read the caret's format and paragraph.
    QCOMPARE(box.SelFontSize(), 9.0);
    QVERIFY(!box.SelBold());
    QCOMPARE(box.SelAlignment(), int(RichTextBox::rtfLeft));
    box.setSelStart(2);
    QCOMPARE(box.SelFontSize(), 14.0);
    QVERIFY(box.SelBold());
    QCOMPARE(box.SelAlignment(), int(RichTextBox::rtfCenter));
}

void TestPrint::richText_selectionSetReadAndReplaced_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("wantStart");
    QTest::addColumn<int>("wantLength");
    QTest::addColumn<QString>("selText");
    QTest::addColumn<QString>("afterReplace"); // the text once "X" replaced the selection
    // "Title\r\nbody": the line break is one position, and reads back as CR LF.
    QTest::newRow("caret at start") << 0 << 0 << 0 << 0 << "" << "XTitle\r\nbody";
    QTest::newRow("inside a line") << 1 << 3 << 1 << 3 << "itl" << "TXe\r\nbody";
    QTest::newRow("over the line break") << 3 << 5 << 3 << 5 << "le\r\nbo" << "TitXdy";
    QTest::newRow("length past the end") << 8 << 100 << 8 << 2 << "dy" << "Title\r\nboX";
    QTest::newRow("start past the end") << 50 << 0 << 10 << 0 << "" << "Title\r\nbodyX";
}

void TestPrint::richText_selectionSetReadAndReplaced()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, wantStart);
    QFETCH(int, wantLength);
    QFETCH(QString, selText);
    QFETCH(QString, afterReplace);
    RichTextBox box;
    Compose(box);
    box.setSelStart(start);
    box.setSelLength(length);
    QCOMPARE(int(box.SelStart()), wantStart);
    QCOMPARE(int(box.SelLength()), wantLength);
    QCOMPARE(box.SelText(), selText);
    box.setSelText(QStringLiteral("X"));
    QCOMPARE(box.Text(), afterReplace);
    QCOMPARE(int(box.SelStart()), wantStart + 1);
    QCOMPARE(int(box.SelLength()), 0);
}

void TestPrint::richText_invalidValuesRaiseInvalidCall()
{
    RichTextBox box;
    Compose(box);
    box.setSelStart(2);
    box.setSelLength(2);
    for (auto action : std::initializer_list<std::function<void()>>{
             [&] { box.setSelStart(-1); }, [&] { box.setSelLength(-1); }, [&] { box.setSelAlignment(3); },
             [&] { box.setSelFontSize(0); }})
        QCOMPARE(ErrorOf(action), int(RuntimeError::InvalidProcedureCall));
    // A refused value changes nothing.
    QCOMPARE(int(box.SelStart()), 2);
    QCOMPARE(int(box.SelLength()), 2);
    QCOMPARE(box.Text(), QStringLiteral("Title\r\nbody"));
}

void TestPrint::selPrint_printsSelectionOrWholeDocument_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("printed");
    QTest::newRow("nothing selected: all") << 0 << 0 << "Title\nbody";
    QTest::newRow("caret inside, nothing selected: all") << 8 << 0 << "Title\nbody";
    QTest::newRow("part of a line") << 1 << 3 << "itl";
    QTest::newRow("over the line break") << 3 << 5 << "le\nbo";
}

void TestPrint::selPrint_printsSelectionOrWholeDocument()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, printed);
    RichTextBox box;
    Compose(box);
    box.setSelStart(start);
    box.setSelLength(length);
    const QString selection = box.SelText();

    Printer& printer = Printer::System();
    printer.Print();
    box.SelPrint(printer.hDC());
    printer.EndDoc();
    QVERIFY(!printer.DocumentOpen());

    const auto pdf = ReadPdf(pdfPath());
    QVERIFY2(pdf.read, "pdftotext could not read the file");
    QCOMPARE(pdf.text.trimmed(), printed);
    QCOMPARE(pdf.pages, 1);
    // Printing leaves the pane as it was.
    QCOMPARE(int(box.SelStart()), qMin(start, 10));
    QCOMPARE(box.SelText(), selection);
    QCOMPARE(box.Text(), QStringLiteral("Title\r\nbody"));
}

void TestPrint::selPrint_partOfAParagraphKeepsItsAlignment_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("centred"); // printed words that stand in the middle of the page
    QTest::addColumn<QStringList>("left");    // and those at its left margin
    QTest::newRow("middle of the centred title") << 1 << 3 << QStringList{"itl"} << QStringList{};
    QTest::newRow("whole title") << 0 << 5 << QStringList{"Title"} << QStringList{};
    QTest::newRow("end of the title, start of the body") << 3 << 5 << QStringList{"le"} << QStringList{"bo"};
    QTest::newRow("end of the left body") << 8 << 2 << QStringList{} << QStringList{"dy"};
}

void TestPrint::selPrint_partOfAParagraphKeepsItsAlignment()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QStringList, centred);
    QFETCH(QStringList, left);
    RichTextBox box;
    Compose(box);
    box.setSelStart(start);
    box.setSelLength(length);

    Printer& printer = Printer::System();
    printer.Print();
    box.SelPrint(printer.hDC());
    printer.EndDoc();

    const auto pdf = platform::testing::ReadPdfWords(pdfPath());
    QVERIFY2(pdf.read, "pdftotext could not read the file");
    QCOMPARE(pdf.words.size(), centred.size() + left.size());
    const double width = pdf.pageWidth;
    for (const auto& word : pdf.words) {
        const double middle = (word.xMin + word.xMax) / 2;
        const QString where =
            QStringLiteral("\"%1\" at %2 to %3 of %4").arg(word.text).arg(word.xMin).arg(word.xMax).arg(width);
        if (centred.contains(word.text))
            QVERIFY2(qAbs(middle - width / 2) < width / 20, qPrintable(where));
        else if (left.contains(word.text))
            QVERIFY2(word.xMin < width / 10, qPrintable(where));
        else
            QFAIL(qPrintable(QStringLiteral("unexpected ") + where));
    }
}

void TestPrint::selPrint_runsOverAsManyPagesAsNeededInOneDocument()
{
    RichTextBox box;
    box.setSelFontSize(12);
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("line %1 \u00e9\u00b7").arg(i);
    box.setSelText(lines.join(QLatin1String("\r\n")));
    box.setSelStart(0);

    Printer& printer = Printer::System();
    printer.Print();
    printer.Print(); // a second empty line stays in the same document
    box.SelPrint(printer.hDC());
    printer.EndDoc();

    const auto pdf = ReadPdf(pdfPath());
    QVERIFY(pdf.read);
    QVERIFY2(pdf.pages >= 3, qPrintable(QString::number(pdf.pages)));
    QCOMPARE(WithoutBlanks(pdf.text), WithoutBlanks(lines.join(QLatin1Char('\n'))));
    // No line is cut in two at a page end.
    const QStringList pages = pdf.text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    for (const QString& page : pages)
        for (const QString& line : page.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            QVERIFY2(lines.contains(line.trimmed()), qPrintable(line));
}

void TestPrint::selPrint_withoutOpenDocumentRaisesPrinterError()
{
    RichTextBox box;
    Compose(box);
    QVERIFY(!Printer::System().hDC());
    QCOMPARE(ErrorOf([&] { box.SelPrint(Printer::System().hDC()); }), int(RuntimeError::PrinterError));
    QVERIFY(!QFile::exists(pdfPath()));
}

void TestPrint::printer_endDocWithoutDocumentDoesNothing()
{
    Printer::System().EndDoc();
    QVERIFY(!Printer::System().DocumentOpen());
    QVERIFY(!QFile::exists(pdfPath()));
}

void TestPrint::printer_unwritableFileRaisesPrinterErrorAndOpensNothing()
{
    Printer& printer = Printer::System();
    printer.Device().setOutputFileName(m_dir->filePath(QStringLiteral("missing/folder/out.pdf")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QPainter::begin.*")));
    QCOMPARE(ErrorOf([&] { printer.Print(); }), int(RuntimeError::PrinterError));
    QVERIFY(!printer.DocumentOpen());
    QVERIFY(!printer.hDC());
    printer.EndDoc();

    // The next document, on a good file, is printed normally.
    printer.Device().setOutputFileName(pdfPath());
    RichTextBox box;
    Compose(box);
    printer.Print();
    box.SelPrint(printer.hDC());
    printer.EndDoc();
    QCOMPARE(ReadPdf(pdfPath()).text.trimmed(), QStringLiteral("Title\nbody"));
}

void TestPrint::printer_failureCarriesTheSystemReason_data()
{
    QTest::addColumn<QString>("target"); // "full": a full tmpfs; otherwise a name in the test folder
    QTest::addColumn<int>("systemError");
    QTest::addColumn<bool>("atEnd"); // the document starts, and fails when it ends
    QTest::newRow("missing folder") << "missing/out.pdf" << ENOENT << false;
    QTest::newRow("a folder of that name") << "folder" << EISDIR << false;
    QTest::newRow("no file named") << "" << ENODEV << false;
    QTest::newRow("full disk") << "full" << ENOSPC << true;
}

void TestPrint::printer_failureCarriesTheSystemReason()
{
    QFETCH(QString, target);
    QFETCH(int, systemError);
    QFETCH(bool, atEnd);
    std::optional<platform::testing::SmallDisk> disk;
    QString file = target.isEmpty() ? QString() : m_dir->filePath(target);
    if (target == QLatin1String("full")) {
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        disk.emplace();
        QVERIFY(disk->Ready());
        QVERIFY(disk->Fill());
        file = disk->Path() + QStringLiteral("/out.pdf");
    }
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    Printer& printer = Printer::System();
    printer.Device().setOutputFileName(file);
    if (!atEnd && !file.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QPainter::begin.*")));
    RichTextBox box;
    Compose(box);
    int raised = 0;
    try {
        printer.Print();
        QVERIFY(atEnd);
        box.SelPrint(printer.hDC());
        printer.EndDoc();
    } catch (const RuntimeError& e) {
        QCOMPARE(e.Number(), int(RuntimeError::PrinterError));
        raised = e.SystemError();
    }
    QCOMPARE(raised, systemError);
    QVERIFY(!printer.DocumentOpen());
    if (target != QLatin1String("folder"))
        QVERIFY(!QFileInfo(file).exists() || !platform::testing::ReadPdf(file).read);
}

void TestPrint::printer_silentServerIsToldWithinItsOwnBound_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("systemError"); // 0: the check passes
    QTest::addColumn<int>("boundMs");
    // Three seconds for the server, and for one that takes the request the second that the
    // server's library waits for a go-ahead before it sends it: a longer wait on either fails
    // here, short of the last-resort bound on the whole check.
    QTest::newRow("takes the request and never answers") << int(SilentServer::TakesTheRequest) << ETIMEDOUT << 5500;
    QTest::newRow("never takes the connection") << int(SilentServer::BacklogFull) << ETIMEDOUT << 4500;
    QTest::newRow("no server: nothing to wait for") << int(SilentServer::Absent) << 0 << 1000;
}

void TestPrint::printer_silentServerIsToldWithinItsOwnBound()
{
    QFETCH(int, kind);
    QFETCH(int, systemError);
    QFETCH(int, boundMs);
    SilentServer server{SilentServer::Kind(kind)};
    QVERIFY2(!server.Address().isEmpty(), std::strerror(errno));
    QPair<int, int> failure;
    qint64 elapsed = 0;
    {
        platform::testing::ScopedEnv cups("CUPS_SERVER", server.Address());
        QElapsedTimer clock;
        clock.start();
        failure = FailureOf([] { Printer::CheckServer(); });
        elapsed = clock.elapsed();
    }
    UserActs();
    QCOMPARE(failure, systemError ? qMakePair(int(RuntimeError::PrinterError), systemError) : qMakePair(0, 0));
    QVERIFY2(elapsed < boundMs, qPrintable(QString::number(elapsed)));
    if (kind == SilentServer::TakesTheRequest)
        QVERIFY2(server.Received().startsWith("POST / "), "the server was not asked");
}

void TestPrint::dialog_flagsPresetTheRangeOptions_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("selectionOffered");
    QTest::addColumn<bool>("pagesOffered");
    QTest::addColumn<int>("range");
    QTest::newRow("0 all pages") << 0 << true << true << int(QAbstractPrintDialog::AllPages);
    QTest::newRow("8 no page numbers") << 8 << true << false << int(QAbstractPrintDialog::AllPages);
    QTest::newRow("9 selection, no page numbers") << 9 << true << false << int(QAbstractPrintDialog::Selection);
    QTest::newRow("1 selection") << 1 << true << true << int(QAbstractPrintDialog::Selection);
    QTest::newRow("2 page numbers") << 2 << true << true << int(QAbstractPrintDialog::PageRange);
    QTest::newRow("10 page numbers disabled") << 10 << true << false << int(QAbstractPrintDialog::AllPages);
    QTest::newRow("5 selection disabled") << 5 << false << true << int(QAbstractPrintDialog::AllPages);
}

void TestPrint::dialog_flagsPresetTheRangeOptions()
{
    QFETCH(int, flags);
    QFETCH(bool, selectionOffered);
    QFETCH(bool, pagesOffered);
    QFETCH(int, range);
    QWidget owner;
    CommonDialog dialog(&owner);
    dialog.setFlags(flags);
    QPrintDialog* asked = nullptr;
    bool selection = false, pages = false, toFile = false, sharedPrinter = false, overOwner = false;
    int shownRange = -1;
    CommonDialog::setAnswerForTesting([&](QPrintDialog& shown) {
        asked = &shown;
        selection = shown.testOption(QAbstractPrintDialog::PrintSelection);
        pages = shown.testOption(QAbstractPrintDialog::PrintPageRange);
        toFile = shown.testOption(QAbstractPrintDialog::PrintToFile);
        shownRange = int(shown.printRange());
        sharedPrinter = shown.printer() == &Printer::System().Device();
        overOwner = shown.parentWidget() == &owner;
        return false;
    });
    dialog.ShowPrinter();
    QVERIFY(asked);
    QCOMPARE(selection, selectionOffered);
    QCOMPARE(pages, pagesOffered);
    QCOMPARE(shownRange, range);
    QVERIFY(toFile);
    QVERIFY(sharedPrinter);
    QVERIFY(overOwner);
}

void TestPrint::dialog_answer_data()
{
    QTest::addColumn<bool>("cancelError");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("userRange");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("flagsAfter");
    const int all = QAbstractPrintDialog::AllPages;
    const int selection = QAbstractPrintDialog::Selection;
    QTest::newRow("cancel, CancelError set: 32755") << true << false << selection << 32755 << 9;
    QTest::newRow("cancel, CancelError clear: returns") << false << false << selection << 0 << 9;
    QTest::newRow("confirm keeping the selection") << true << true << selection << 0 << 9;
    QTest::newRow("confirm choosing all pages") << true << true << all << 0 << 8;
}

void TestPrint::dialog_answer()
{
    QFETCH(bool, cancelError);
    QFETCH(bool, confirm);
    QFETCH(int, userRange);
    QFETCH(int, error);
    QFETCH(int, flagsAfter);
    QWidget owner;
    CommonDialog dialog(&owner);
    QVERIFY(!dialog.CancelError());
    dialog.setCancelError(cancelError);
    dialog.setFlags(9);
    CommonDialog::setAnswerForTesting([&](QPrintDialog& shown) {
        shown.setPrintRange(QAbstractPrintDialog::PrintRange(userRange));
        return confirm;
    });
    QCOMPARE(ErrorOf([&] { dialog.ShowPrinter(); }), error);
    QCOMPARE(int(dialog.Flags()), flagsAfter);
}

void TestPrint::dialog_realDialogIsModalOverItsOwnerAndEditsTheSystemPrinter()
{
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    CommonDialog dialog(&owner);
    dialog.setCancelError(true);
    dialog.setFlags(9);
    QPrinter& device = Printer::System().Device();
    device.setPrintRange(QPrinter::AllPages);
    bool modalOverOwner = false;
    platform::testing::ModalPoller poller(
        [](QWidget* w) { return qobject_cast<QPrintDialog*>(w) != nullptr; },
        [&](QWidget* w) {
            modalOverOwner = w->parentWidget() == &owner && w->isModal();
            static_cast<QDialog*>(w)->accept();
        });
    QCOMPARE(ErrorOf([&] { dialog.ShowPrinter(); }), 0);
    QVERIFY(poller.Seen());
    QVERIFY(modalOverOwner);
    // The user's confirmed choices are the printer's: the PDF file and the selection range.
    QCOMPARE(device.outputFileName(), pdfPath());
    QCOMPARE(device.printRange(), QPrinter::Selection);

    platform::testing::ModalPoller canceller(
        [](QWidget* w) { return qobject_cast<QPrintDialog*>(w) != nullptr; },
        [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    QCOMPARE(ErrorOf([&] { dialog.ShowPrinter(); }), int(RuntimeError::CancelError));
    QVERIFY(canceller.Seen());
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
