#include "platform/print/Printer.h"

#include "platform/RuntimeError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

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

// How long the server may take to connect and to answer the check: long enough for a
// busy server, short for a user who waits. The bound in all is a safety net.
constexpr double AnswerSeconds = 3;
constexpr int CheckBoundMs = 10000;

// One request on a connection of its own, whose waits are bounded: whether the server
// answers. Any answer will do, even an error: only silence fails.
bool ServerAnswers()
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
        return true;
    // A server that is not there refuses the connection at once: nothing to wait for. One
    // that never takes it is told by the time the attempt took: errno cannot tell, as the
    // library closes its socket after any failed attempt and leaves EBADF there.
    const int connectMs = int(AnswerSeconds * 1000);
    QElapsedTimer connecting;
    connecting.start();
    void* http = connect(server(), port(), nullptr, AF_UNSPEC, encryption(), 1, connectMs, nullptr);
    if (!http)
        return !connecting.hasExpired(connectMs / 2);
    // A callback that answers 0 gives up once the timeout has passed, rather than wait on.
    setTimeout(
        http, AnswerSeconds, [](void*, void*) { return 0; }, nullptr);
    constexpr int CupsGetDefault = 0x4001;
    void* response = doRequest(http, newRequest(CupsGetDefault), "/");
    const bool answered = response || error(http) != ETIMEDOUT;
    deleteIpp(response);
    close(http);
    return answered;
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

// Runs the check on a thread of its own and waits for it at most CheckBoundMs, drawing the
// windows and running timers meanwhile; the user's input waits until it is done. The
// thread ends the wait as soon as it has the answer. A thread that never answers is let go: it
// has no owner, so nothing waits on it or destroys it while it runs, not even at exit
// (a pool's destructor would wait on it, and a running QThread destroyed aborts).
bool ServerAnswersWithinBound()
{
    // Shared with the thread, which may outlive this wait: -1 until it answers.
    const auto answer = std::make_shared<std::atomic<int>>(-1);
    QThread* asking = QThread::create([answer] { *answer = ServerAnswers() ? 1 : 0; });
    QEventLoop loop;
    QObject::connect(asking, &QThread::finished, &loop, &QEventLoop::quit);
    QObject::connect(asking, &QThread::finished, asking, &QObject::deleteLater);
    asking->start();
    HoldCloses holdCloses;
    QTimer::singleShot(CheckBoundMs, &loop, &QEventLoop::quit);
    if (*answer < 0)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return *answer == 1;
}

// A server that did not answer is not asked again until the user acts again (a click
// or a key), so that one command waits on it once.
class Silence : public QObject {
public:
    static void Start()
    {
        if (!s_silence)
            s_silence = new Silence;
    }
    static bool Kept() { return s_silence; }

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
};

} // namespace

void Printer::CheckServer()
{
    // The steps that follow a check that failed, in the same command, fail at once.
    if (!Silence::Kept() && (!CupsLibrary() || ServerAnswersWithinBound()))
        return;
    Silence::Start();
    // A silent server has no words of its own, and its library words only its answers.
    throw RuntimeError(RuntimeError::PrinterError, QString::fromLocal8Bit(std::strerror(ETIMEDOUT)), ETIMEDOUT);
}

bool Printer::PrintServerRefused(QString* words)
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

// Opening the file here tells what Qt's writer does not.
int Printer::WhyFileCannotBeOpened(const QString& path)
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

// Qt's PDF writer reports no failed write: a file that does not end with the PDF end mark
// is a document that did not reach the disk.
int Printer::WhyPdfIsIncomplete(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() >= 6) {
        file.seek(qMax<qint64>(0, file.size() - 32));
        if (file.readAll().contains("%%EOF"))
            return 0;
    }
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &disk) == 0 && disk.f_bavail == 0)
        return ENOSPC;
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && QFileInfo(path).size() >= qint64(limit.rlim_cur))
        return EFBIG;
    return EIO;
}

Printer::FileId Printer::IdOf(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino, true};
}

} // namespace platform
