// The print server check: its own bound, whatever kind of silence the server keeps.
#include "platform/print/Printer.h"
#include "platform/RuntimeError.h"
#include "platform/testing/RaisedError.h"
#include "platform/testing/ScopedEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using platform::RuntimeError;
using platform::testing::FailureOf;
namespace Printer = platform::Printer;

namespace {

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
    void printer_silentServerIsToldWithinItsOwnBound_data();
    void printer_silentServerIsToldWithinItsOwnBound();
};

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

// Supplies main() with the application object that the widgets and dialogs need.
QTEST_MAIN(TestPrint)
#include "tst_print.moc"
