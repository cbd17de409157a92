#include "platform/print/Printer.h"

#include "platform/RuntimeError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QVariant>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

Printer* g_system = nullptr;

// The CUPS job options that Qt's dialog keeps in the print engine, as key/value pairs.
constexpr auto CupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

[[noreturn]] void Raise(const QString& what, int error)
{
    throw RuntimeError(RuntimeError::PrinterError,
                       what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)), error);
}

// Qt does not say why a PDF file could not be opened; opening it here tells.
int WhyFileCannotBeOpened(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const bool existed = QFileInfo::exists(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return errno;
    ::close(fd);
    if (!existed)
        ::unlink(native.constData());
    return EIO;
}

// Qt's PDF writer does not report a failed write either: a file that does not end with
// the PDF end mark is a document that did not reach the disk.
bool PdfComplete(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 6)
        return false;
    file.seek(qMax<qint64>(0, file.size() - 32));
    return file.readAll().contains("%%EOF");
}

int WhyPdfIsIncomplete(const QString& path)
{
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &disk) == 0 && disk.f_bavail == 0)
        return ENOSPC;
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && QFileInfo(path).size() >= qint64(limit.rlim_cur))
        return EFBIG;
    return EIO;
}

// The printer dies with the application object, while the print plugins still exist.
void ReleaseSystemPrinter()
{
    delete g_system;
    g_system = nullptr;
}

// The print server's library, which Qt's print support loads; null without one.
void* CupsLibrary()
{
    static void* const library = ::dlopen("libcups.so.2", RTLD_LAZY);
    return library;
}

template <typename Function>
Function Cups(const char* name)
{
    void* library = CupsLibrary();
    return library ? reinterpret_cast<Function>(::dlsym(library, name)) : nullptr;
}

// Qt hands a finished job to the print server and drops the answer. The server's
// library still holds it for this thread: whether the job was refused (a queue that
// takes no jobs, a queue that is gone, a job the server rejects), and the server's words.
bool PrintServerRefused(QString* words)
{
    const auto status = Cups<int (*)()>("cupsLastError");
    const auto text = Cups<const char* (*)()>("cupsLastErrorString");
    // IPP status codes from 0x0400 up are errors, of the request or of the server.
    if (!status || status() < 0x0400)
        return false;
    const char* said = text ? text() : nullptr;
    *words = said ? QString::fromUtf8(said) : QString();
    return true;
}

// How long the server may take to connect and to answer the check: long enough for a
// busy server, short for a user who waits. The bound in all is a safety net.
constexpr double AnswerSeconds = 3;
constexpr int CheckBoundMs = 10000;

struct CheckResult {
    bool answered = true;
    QString reason;
};

// One request on a connection of its own, whose waits are bounded: whether the server
// answers. Any answer will do, even an error: only silence fails.
CheckResult AskServer()
{
    using Connect = void* (*)(const char*, int, void*, int, int, int, int, int*);
    const auto server = Cups<const char* (*)()>("cupsServer");
    const auto port = Cups<int (*)()>("ippPort");
    const auto encryption = Cups<int (*)()>("cupsEncryption");
    const auto connect = Cups<Connect>("httpConnect2");
    const auto setTimeout = Cups<void (*)(void*, double, int (*)(void*, void*), void*)>("httpSetTimeout");
    const auto newRequest = Cups<void* (*)(int)>("ippNewRequest");
    const auto doRequest = Cups<void* (*)(void*, void*, const char*)>("cupsDoRequest");
    const auto deleteIpp = Cups<void (*)(void*)>("ippDelete");
    const auto close = Cups<void (*)(void*)>("httpClose");
    const auto error = Cups<int (*)(void*)>("httpError");
    if (!server || !port || !encryption || !connect || !setTimeout || !newRequest || !doRequest || !deleteIpp
        || !close || !error)
        return {};
    const CheckResult silent{false, QString::fromLocal8Bit(std::strerror(ETIMEDOUT))};
    // A server that is not there refuses the connection at once: nothing to wait for. One
    // that never takes it is told by the time the attempt took: errno cannot tell, as the
    // library closes its socket after any failed attempt and leaves EBADF there.
    const int connectMs = int(AnswerSeconds * 1000);
    QElapsedTimer connecting;
    connecting.start();
    void* http = connect(server(), port(), nullptr, AF_UNSPEC, encryption(), 1, connectMs, nullptr);
    if (!http)
        return connecting.hasExpired(connectMs / 2) ? silent : CheckResult{};
    // A callback that answers 0 gives up once the timeout has passed, rather than wait on.
    setTimeout(http, AnswerSeconds, [](void*, void*) { return 0; }, nullptr);
    constexpr int CupsGetDefault = 0x4001;
    void* response = doRequest(http, newRequest(CupsGetDefault), "/");
    CheckResult result;
    // A silent server has no words of its own, and its library words only its answers.
    if (!response && error(http) == ETIMEDOUT)
        result = silent;
    deleteIpp(response);
    close(http);
    return result;
}

// A spontaneous close of a window would unload it under the caller while it waits.
class HoldCloses : public QObject {
public:
    HoldCloses() { QCoreApplication::instance()->installEventFilter(this); }
    ~HoldCloses() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && watched->isWidgetType() && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return false;
    }
};

// Runs `ask` on a thread of its own and waits for it at most `boundMs`, drawing the
// windows and running timers meanwhile; the user's input waits until it is done. The
// thread wakes the wait as soon as it has the answer.
CheckResult WithinBound(CheckResult (*ask)(), int boundMs)
{
    struct Shared {
        std::mutex lock;
        bool done = false;
        CheckResult result;
        QEventLoop* waiting = nullptr; // while it runs
    };
    auto shared = std::make_shared<Shared>();
    std::thread([shared, ask] {
        CheckResult result = ask();
        std::lock_guard<std::mutex> guard(shared->lock);
        shared->result = std::move(result);
        shared->done = true;
        if (shared->waiting)
            QMetaObject::invokeMethod(shared->waiting, &QEventLoop::quit, Qt::QueuedConnection);
    }).detach();

    QDeadlineTimer deadline(boundMs);
    if (QCoreApplication::instance()) {
        HoldCloses holdCloses;
        QEventLoop loop;
        QTimer::singleShot(boundMs, &loop, &QEventLoop::quit);
        bool wait = false;
        {
            std::lock_guard<std::mutex> guard(shared->lock);
            wait = !shared->done;
            shared->waiting = &loop;
        }
        if (wait)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        // A wake that comes too late dies with the loop.
        std::lock_guard<std::mutex> guard(shared->lock);
        shared->waiting = nullptr;
    }
    std::unique_lock<std::mutex> guard(shared->lock);
    while (!shared->done && !deadline.hasExpired()) {
        guard.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        guard.lock();
    }
    if (!shared->done)
        return {false, QString::fromLocal8Bit(std::strerror(ETIMEDOUT))};
    return shared->result;
}

// A server that did not answer is not asked again until the user acts again (a click
// or a key), so that one command waits on it once.
class Silence : public QObject {
public:
    static void Start(const QString& reason)
    {
        if (!QCoreApplication::instance())
            return;
        if (!s_silence)
            s_silence = new Silence;
        s_silence->m_reason = reason;
    }
    static std::optional<QString> Reason()
    {
        return s_silence ? std::optional<QString>(s_silence->m_reason) : std::nullopt;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
            s_silence = nullptr;
            deleteLater();
        }
        return false;
    }

private:
    Silence() : QObject(QCoreApplication::instance()) { QCoreApplication::instance()->installEventFilter(this); }

    static inline Silence* s_silence = nullptr;
    QString m_reason;
};

// What identifies a file on its disk.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool exists = false;
    bool operator==(const FileId& o) const { return exists && o.exists && device == o.device && inode == o.inode; }
};

FileId IdOf(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino, true};
}

// A new printer for one job, set up as the settings: the queue, the page, the copies,
// and the options of the server that the dialog chose.
std::unique_ptr<QPrinter> JobPrinter(QPrinter& settings)
{
    const QPrinterInfo queue = QPrinterInfo::printerInfo(settings.printerName());
    // A queue removed from the server since the dialog showed it takes no job either.
    if (queue.isNull()) {
        QString words;
        PrintServerRefused(&words);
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

} // namespace

// One document: its own device, a printer for a print server's queue or a writer for
// a PDF file, and the painter drawing on it.
struct Printer::Document {
    std::unique_ptr<QPrinter> job;
    std::unique_ptr<QPdfWriter> file;
    QString path;
    FileId written; // the file as it was opened, to remove it if it is not finished
    QPainter painter;

    QPagedPaintDevice* device() const
    {
        return job ? static_cast<QPagedPaintDevice*>(job.get()) : static_cast<QPagedPaintDevice*>(file.get());
    }

    // Removes what this document wrote, unless another file has taken its name since.
    void removeWritten() const
    {
        if (!path.isEmpty() && IdOf(path) == written)
            ::unlink(QFile::encodeName(path).constData());
    }
};

Printer& Printer::System()
{
    // Made on first use: reaching the print system costs time that start-up need not spend.
    if (!g_system) {
        g_system = new Printer;
        qAddPostRoutine(ReleaseSystemPrinter);
    }
    return *g_system;
}

Printer::Printer() = default;

Printer::~Printer()
{
    // A document still open at exit is abandoned rather than half sent.
    Abandon();
}

void Printer::Abandon()
{
    if (!m_document)
        return;
    if (m_document->job)
        m_document->job->abort();
    m_document->painter.end();
    m_document->removeWritten();
    m_document.reset();
}

QPrinter& Printer::Device()
{
    // Made when first asked for: it asks the print server for its default queue.
    if (!m_device)
        m_device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_device;
}

bool Printer::DocumentOpen() const
{
    return m_document && m_document->painter.isActive();
}

void Printer::CheckServer()
{
    // The steps that follow a check that failed, in the same command, fail at once.
    if (const std::optional<QString> silent = Silence::Reason())
        throw RuntimeError(RuntimeError::PrinterError, *silent, ETIMEDOUT);
    if (!CupsLibrary())
        return;
    const CheckResult result = WithinBound(AskServer, CheckBoundMs);
    if (result.answered)
        return;
    Silence::Start(result.reason);
    throw RuntimeError(RuntimeError::PrinterError, result.reason, ETIMEDOUT);
}

void Printer::Print()
{
    if (DocumentOpen())
        return;
    // The settings ask the server for its queues when they are made, and a job goes to
    // it: a server that does not answer must not hold the windows.
    if (!m_device || m_device->outputFormat() == QPrinter::NativeFormat)
        CheckServer();
    QPrinter& settings = Device();
    // Without a printer Qt falls back on a PDF file; with no file named either, there
    // is nowhere to print, and QPainter would complain on the console.
    if (!settings.isValid()
        || (settings.outputFormat() == QPrinter::PdfFormat && settings.outputFileName().isEmpty()))
        Raise(QStringLiteral("no printer"), ENODEV);

    auto document = std::make_unique<Document>();
    if (settings.outputFormat() == QPrinter::PdfFormat) {
        document->path = settings.outputFileName();
        document->file = std::make_unique<QPdfWriter>(document->path);
        document->file->setResolution(settings.resolution());
        document->file->setPageLayout(settings.pageLayout());
        document->file->setPdfVersion(QPagedPaintDevice::PdfVersion(settings.pdfVersion()));
        document->file->setTitle(settings.docName());
        document->file->setCreator(settings.creator());
    } else {
        document->job = JobPrinter(settings);
    }
    if (!document->painter.begin(document->device()))
        Raise(QStringLiteral("the document cannot be started"),
              document->path.isEmpty() ? EIO : WhyFileCannotBeOpened(document->path));
    if (!document->path.isEmpty())
        document->written = IdOf(document->path);
    m_document = std::move(document);
}

DeviceContext Printer::hDC()
{
    if (!DocumentOpen())
        return DeviceContext();
    return DeviceContext(&m_document->painter, m_document->device());
}

void Printer::EndDoc()
{
    if (!DocumentOpen())
        return;
    // Whatever happens, the next document starts on a device of its own.
    const std::unique_ptr<Document> document = std::move(m_document);
    const bool ended = document->painter.end();
    const QString& file = document->path;
    if (!file.isEmpty()) {
        if (!PdfComplete(file)) {
            const int reason = WhyPdfIsIncomplete(file);
            document->removeWritten();
            Raise(QStringLiteral("the document was not written to %1").arg(file), reason);
        }
        if (!ended)
            Raise(QStringLiteral("the document cannot be finished"), EIO);
        return;
    }
    if (!ended || document->job->printerState() == QPrinter::Error)
        Raise(QStringLiteral("the document cannot be finished"), EIO);
    QString words;
    if (PrintServerRefused(&words))
        throw RuntimeError(RuntimeError::PrinterError, words, ECONNREFUSED);
}

} // namespace platform
