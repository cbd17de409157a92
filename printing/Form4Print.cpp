// The Print command: the system Print dialog, then the document on the program's printer.
#include "printing/Form4.h"

#include "catalogue/Module1.h"
#include "catalogue/SystemReason.h"
#include "platform/RuntimeError.h"
#include "platform/print/Printer.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

using platform::RuntimeError;

namespace {

QPrinter* g_printer = nullptr;

// The CUPS job options that Qt's dialog keeps in the print engine, as key/value pairs.
constexpr auto CupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

[[noreturn]] void Raise(const QString& what, int error)
{
    throw RuntimeError(RuntimeError::PrinterError,
                       what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)), error);
}

// One step of the command. A failure does not stop the next step; the first one is
// kept for the message at the end.
template <typename Step>
void Etape(std::optional<RuntimeError>& echec, Step&& step)
{
    try {
        step();
    } catch (const RuntimeError& error) {
        if (!echec)
            echec = error;
    }
}

// Qt's dialog enables its page-range choices again for every print server queue,
// whatever the options say, and adds a server-side page list and odd/even page set.
// They are kept disabled here, however often the dialog turns them back on.
class RangeLock : public QObject {
public:
    explicit RangeLock(QPrintDialog& dialog) : QObject(&dialog)
    {
        for (const char* name : {"printCurrentPage", "pageSetCombo", "printRange", "from", "to", "pagesRadioButton",
                                 "pagesLineEdit"})
            for (QWidget* widget : dialog.findChildren<QWidget*>(QLatin1String(name))) {
                widget->installEventFilter(this);
                widget->setEnabled(false);
            }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isEnabled())
                widget->setEnabled(false);
        }
        return false;
    }
};

// Where a Print to File goes unless the user names another file: a file named after the
// program in the user's documents folder, or in the home when there is no such folder.
QString DefaultPdfPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("quillmark.pdf"));
}

class PrintDialog : public QPrintDialog {
public:
    using QPrintDialog::QPrintDialog;

    void setVisible(bool visible) override
    {
        QPrintDialog::setVisible(visible);
        if (visible && !m_lock)
            m_lock = new RangeLock(*this);
        // With no file chosen yet, Qt's dialog offers a folder alone under Wayland (a first
        // Print to File then answers that it is a directory) and a name of its own making
        // under X11. A file chosen earlier in the session is offered again as it is.
        if (visible && printer()->outputFileName().isEmpty())
            if (auto* file = findChild<QLineEdit*>(QStringLiteral("filename")))
                file->setText(DefaultPdfPath());
    }

    // Qt's dialog asks the print server about the chosen queue again when it is
    // confirmed, on this thread: a server that stopped answering meanwhile ends it here.
    void accept() override
    {
        try {
            platform::Printer::CheckServer();
        } catch (const RuntimeError& error) {
            m_failure = error;
            QDialog::reject();
            return;
        }
        QPrintDialog::accept();
    }

    const std::optional<RuntimeError>& Failure() const { return m_failure; }

private:
    std::optional<RuntimeError> m_failure;
    RangeLock* m_lock = nullptr;
};

// Whatever range the dialog let through, the job holds every page that is drawn: what
// is drawn follows the preview's selection. Server-side page lists and odd/even sets are dropped.
void PrintEveryPage(QPrinter& printer, bool selection)
{
    printer.setPrintRange(selection ? QPrinter::Selection : QPrinter::AllPages);
    printer.setFromTo(0, 0);
    QPrintEngine* engine = printer.printEngine();
    QStringList options = engine ? engine->property(CupsOptions).toStringList() : QStringList();
    const qsizetype given = options.size();
    for (qsizetype i = 0; i + 1 < options.size();)
        if (options[i] == QLatin1String("page-ranges") || options[i] == QLatin1String("page-set"))
            options.remove(i, 2);
        else
            i += 2;
    if (options.size() != given)
        engine->setProperty(CupsOptions, options);
}

// A new printer for one job, set up as the settings: the queue, the page, the copies,
// and the options of the server that the dialog chose.
std::unique_ptr<QPrinter> JobPrinter(QPrinter& settings)
{
    const QPrinterInfo queue = QPrinterInfo::printerInfo(settings.printerName());
    // A queue removed from the server since the dialog showed it takes no job either.
    if (queue.isNull()) {
        QString words;
        platform::Printer::PrintServerRefused(&words);
        throw RuntimeError(RuntimeError::PrinterError, words, ECONNREFUSED);
    }
    auto job = std::make_unique<QPrinter>(queue, QPrinter::HighResolution);
    job->setPageLayout(settings.pageLayout());
    job->setFullPage(settings.fullPage());
    job->setCopyCount(settings.copyCount());
    job->setCollateCopies(settings.collateCopies());
    job->setDuplex(settings.duplex());
    job->setColorMode(settings.colorMode());
    job->setPageOrder(settings.pageOrder());
    job->setPrintRange(settings.printRange());
    job->setPageRanges(settings.pageRanges());
    job->setDocName(settings.docName());
    job->setCreator(settings.creator());
    QPrintEngine* from = settings.printEngine();
    QPrintEngine* to = job->printEngine();
    if (from && to)
        to->setProperty(CupsOptions, from->property(CupsOptions));
    return job;
}

// One document on a device of its own, a print job for a queue or a writer for a PDF
// file, so that a failed one leaves nothing behind for the next print.
class Document {
public:
    // Opens the document on the settings' printer or file.
    void Open(QPrinter& settings)
    {
        // Without a printer Qt falls back on a PDF file; with no file named either, there
        // is nowhere to print, and QPainter would complain on the console.
        const bool toFile = settings.outputFormat() == QPrinter::PdfFormat;
        if (!settings.isValid() || (toFile && settings.outputFileName().isEmpty()))
            Raise(QStringLiteral("no printer"), ENODEV);
        if (toFile) {
            m_path = settings.outputFileName();
            m_file = std::make_unique<QPdfWriter>(m_path);
            m_file->setResolution(settings.resolution());
            m_file->setPageLayout(settings.pageLayout());
            m_file->setPdfVersion(QPagedPaintDevice::PdfVersion(settings.pdfVersion()));
            m_file->setTitle(settings.docName());
            m_file->setCreator(settings.creator());
            m_device = m_file.get();
        } else {
            m_job = JobPrinter(settings);
            m_device = m_job.get();
        }
        if (!m_painter.begin(m_device))
            Raise(QStringLiteral("the document cannot be started"),
                  m_path.isEmpty() ? EIO : platform::Printer::WhyFileCannotBeOpened(m_path));
        if (!m_path.isEmpty())
            m_written = platform::Printer::IdOf(m_path);
    }

    // Draws the box's selection, or the whole document when nothing is selected, over as
    // many pages as it needs.
    void Draw(const QTextEdit& box)
    {
        if (!m_painter.isActive())
            return;
        // A copy laid out for the printer: the pane keeps its own layout, text and selection.
        const QTextCursor cursor = box.textCursor();
        std::unique_ptr<QTextDocument> copy;
        if (cursor.hasSelection()) {
            copy = std::make_unique<QTextDocument>();
            copy->setDefaultFont(box.document()->defaultFont());
            QTextCursor(copy.get()).insertFragment(cursor.selection());
            // A paragraph selected only in part keeps its own alignment, as the pane shows it.
            QTextBlock source = box.document()->findBlock(cursor.selectionStart());
            for (QTextBlock target = copy->begin(); target.isValid() && source.isValid();
                 target = target.next(), source = source.next())
                QTextCursor(target).setBlockFormat(source.blockFormat());
        } else {
            copy.reset(box.document()->clone());
        }
        QAbstractTextDocumentLayout* layout = copy->documentLayout();
        layout->setPaintDevice(m_device);
        const QSizeF page = m_device->pageLayout().paintRectPixels(m_device->logicalDpiX()).size();
        copy->setPageSize(page);

        QAbstractTextDocumentLayout::PaintContext context;
        // Paper is white whatever the desktop theme: text without a colour of its own is black.
        context.palette.setColor(QPalette::Text, Qt::black);
        const int pages = copy->pageCount();
        for (int i = 0; i < pages; ++i) {
            if (i > 0 && !m_device->newPage())
                throw RuntimeError(RuntimeError::PrinterError, QStringLiteral("no new page"));
            m_painter.save();
            m_painter.translate(0, -i * page.height());
            context.clip = QRectF(0, i * page.height(), page.width(), page.height());
            m_painter.setClipRect(context.clip);
            layout->draw(&m_painter, context);
            m_painter.restore();
        }
    }

    // Finishes the document and sends it to the printer or the file.
    void End()
    {
        if (!m_painter.isActive())
            return;
        const bool ended = m_painter.end();
        const int reason = m_path.isEmpty() ? 0 : platform::Printer::WhyPdfIsIncomplete(m_path);
        if (reason != 0) {
            // Removed unless another file has taken its name since.
            if (platform::Printer::IdOf(m_path) == m_written)
                QFile::remove(m_path);
            Raise(QStringLiteral("the document was not written to %1").arg(m_path), reason);
        }
        if (!ended || (m_job && m_job->printerState() == QPrinter::Error))
            Raise(QStringLiteral("the document cannot be finished"), EIO);
        QString words;
        if (m_job && platform::Printer::PrintServerRefused(&words))
            throw RuntimeError(RuntimeError::PrinterError, words, ECONNREFUSED);
    }

private:
    std::unique_ptr<QPrinter> m_job;
    std::unique_ptr<QPdfWriter> m_file;
    QPagedPaintDevice* m_device = nullptr;
    QString m_path;
    platform::Printer::FileId m_written; // the file as it was opened
    QPainter m_painter;
};

} // namespace

QPrinter& Form4::Printer()
{
    if (!g_printer) {
        g_printer = new QPrinter(QPrinter::HighResolution);
        // It dies with the application object, while the print plugins still exist.
        qAddPostRoutine([] {
            delete g_printer;
            g_printer = nullptr;
        });
    }
    return *g_printer;
}

void Form4::Command1_Click()
{
    std::optional<RuntimeError> echec;
    // No page numbers: every page-range choice stays disabled, and every page is printed.
    const QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile
        | QAbstractPrintDialog::PrintSelection | QAbstractPrintDialog::PrintCollateCopies
        | QAbstractPrintDialog::PrintShowPageSize;
    // The selection preselected when there is one, else all pages.
    const bool selection = RichTextBox1->textCursor().hasSelection();
    const auto range = selection ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages;
    try {
        // The dialog asks the print server for its queues on the user-interface thread.
        platform::Printer::CheckServer();
        PrintDialog CommonDialog1(&Printer(), this);
        CommonDialog1.setObjectName(QStringLiteral("CommonDialog1"));
        CommonDialog1.setOptions(options);
        CommonDialog1.setPrintRange(range);
        const bool accepted = CommonDialog1.exec() == QDialog::Accepted;
        if (CommonDialog1.Failure())
            throw *CommonDialog1.Failure();
        // The user cancelled: nothing is printed and nothing is said.
        if (!accepted)
            return;
        PrintEveryPage(Printer(), CommonDialog1.printRange() == QAbstractPrintDialog::Selection);
    } catch (const RuntimeError& error) {
        // A server that did not answer: the printing is tried all the same, and says why.
        echec = error;
    }

    Document document;
    Etape(echec, [&] {
        // The settings ask the server for its queues when they are made, and a job goes to
        // it: a server that does not answer must not hold the windows.
        if (!g_printer || g_printer->outputFormat() == QPrinter::NativeFormat)
            platform::Printer::CheckServer();
        QPrinter& settings = Printer();
        // The job's name at the print server, or the PDF file's title; and its creator.
        settings.setDocName(RichTextBox1->document()->firstBlock().text());
        settings.setCreator(QStringLiteral("Quillmark " QUILLMARK_VERSION));
        document.Open(settings);
    });
    Etape(echec, [&] { document.Draw(*RichTextBox1); });
    Etape(echec, [&] { document.End(); });
    if (!echec)
        return;
    // A document that never reached the printer or the file must not look printed.
    const Module1::Form4Texts& captions = Module1::Textes().form4;
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(captions.echecTitre),
                    QString::fromUtf8(captions.echecMessage)
                        .arg(SystemReason(*echec, Module1::LangueActive, ReasonOf::Printing)),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("ErreurImpression"));
    box.exec();
}
