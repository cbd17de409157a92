#include "platform/print/Printer.h"

#include "platform/RuntimeError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

Printer* g_system = nullptr;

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

// Qt hands a finished job to the print server and drops the answer. The server's
// library, which Qt has loaded, still holds it for this thread: a refusal (a queue that
// takes no jobs, a job the server rejects) is read there. Empty when it was accepted or
// the library is not there.
QString PrintServerRefusal()
{
    void* library = ::dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return QString();
    using Status = int (*)();
    using Text = const char* (*)();
    const auto status = reinterpret_cast<Status>(::dlsym(library, "cupsLastError"));
    const auto text = reinterpret_cast<Text>(::dlsym(library, "cupsLastErrorString"));
    QString refusal;
    // IPP status codes from 0x0400 up are errors, of the request or of the server.
    if (status && status() >= 0x0400)
        refusal = text && text() ? QString::fromUtf8(text()) : QStringLiteral("refused");
    ::dlclose(library);
    return refusal;
}

} // namespace

Printer& Printer::System()
{
    // Made on first use: reaching the print system costs time that start-up need not spend.
    if (!g_system) {
        g_system = new Printer;
        qAddPostRoutine(ReleaseSystemPrinter);
    }
    return *g_system;
}

Printer::Printer() : m_device(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

Printer::~Printer()
{
    // A document still open at exit is abandoned rather than half sent.
    if (m_painter.isActive()) {
        m_device->abort();
        m_painter.end();
    }
}

QPrinter& Printer::Device()
{
    return *m_device;
}

void Printer::Print()
{
    if (m_painter.isActive())
        return;
    // Without a printer Qt falls back on a PDF file; with no file named either, there
    // is nowhere to print, and QPainter would complain on the console.
    if (!m_device->isValid()
        || (m_device->outputFormat() == QPrinter::PdfFormat && m_device->outputFileName().isEmpty()))
        Raise(QStringLiteral("no printer"), ENODEV);
    if (!m_painter.begin(m_device.get())) {
        const bool toFile = !m_device->outputFileName().isEmpty();
        Raise(QStringLiteral("the document cannot be started"),
              toFile ? WhyFileCannotBeOpened(m_device->outputFileName()) : EIO);
    }
}

DeviceContext Printer::hDC()
{
    if (!m_painter.isActive())
        return DeviceContext();
    return DeviceContext(&m_painter, m_device.get());
}

void Printer::EndDoc()
{
    if (!m_painter.isActive())
        return;
    const bool ended = m_painter.end();
    const QString file = m_device->outputFileName();
    if (!file.isEmpty() && !PdfComplete(file))
        Raise(QStringLiteral("the document was not written to %1").arg(file), WhyPdfIsIncomplete(file));
    if (!ended || m_device->printerState() == QPrinter::Error)
        Raise(QStringLiteral("the document cannot be finished"), EIO);
    if (file.isEmpty() && m_device->outputFormat() == QPrinter::NativeFormat) {
        const QString refusal = PrintServerRefusal();
        if (!refusal.isEmpty())
            Raise(QStringLiteral("the printer refused the document (%1)").arg(refusal), ECONNREFUSED);
    }
}

} // namespace platform
