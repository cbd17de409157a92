// The real program started as a user might start it, under a real X server: with values
// of its environment it must set aside, displays and platforms it cannot use, its standard
// descriptors closed, and with or without a session bus. Each start runs a portable copy
// that opens its main window at once, and reads what it printed and what it showed.
#include "platform/session/Display.h"
#include "platform/testing/HiddenFolder.h"
#include "platform/testing/SilentDisplay.h"
#include "platform/testing/Weston.h"
#include "platform/testing/XKeys.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kMainWindow = QStringLiteral("Quillmark v0.1 - By Dorvan");

// The main window's size as the X server has it; empty while it is not shown.
QSize MainWindowShown()
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-name"), kMainWindow});
    if (!xwininfo.waitForFinished(10000) || xwininfo.exitCode() != 0)
        return QSize();
    const QString info = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
    if (!info.contains(QLatin1String("Map State: IsViewable")))
        return QSize();
    const auto number = [&](const char* field) {
        return QRegularExpression(QLatin1String(field) + QLatin1String(":\\s*(\\d+)")).match(info).captured(1).toInt();
    };
    return QSize(number("Width"), number("Height"));
}

// The processes whose parent is this one (orphans come to it as their subreaper).
QList<pid_t> Children()
{
    QList<pid_t> children;
    const QByteArray self = QByteArray::number(::getpid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(entry));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = status.readAll();
        if (text.contains("\nPPid:\t" + self + "\n") && !text.contains("\nState:\tZ"))
            children << pid;
    }
    return children;
}

} // namespace

class TestStartX11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void start_environment_data();
    void start_environment();
    void start_wayland_data();
    void start_wayland();
    void start_waylandWithoutPlugin();
    void start_toolkitWarning();
    void start_mailProgramEnvironment_data();
    void start_mailProgramEnvironment();
    void start_closedStandardDescriptors();
    void start_sessionBus_data();
    void start_sessionBus();

private:
    struct Run {
        bool shown = false; // the main window was on screen while the program ran
        QSize size;
        int code = -1;      // its exit status when it ended by itself
        QString err;
        qint64 elapsed = 0; // until the window showed or the program ended
        int left = 0;       // processes of its own that outlived it (stopped since)
    };
    // Starts the program (through `wrapper` when given) in `environment`, waits until its
    // main window shows or it ends, calls `whileShown` with its process id, then stops it
    // and whatever it left behind.
    Run Start(const QProcessEnvironment& environment, const QStringList& wrapper = {},
              const std::function<void(qint64)>& whileShown = {});
    QProcessEnvironment Environment() const;

    QTemporaryDir m_work;
    QString m_program;
    QSize m_normal;
};

void TestStartX11::initTestCase()
{
    // Orphans of the program come to this process, so a daemon it leaves is seen.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    QVERIFY(m_work.isValid());
    // A portable copy with a language remembered opens the main window directly.
    QVERIFY(QDir(m_work.path()).mkpath(QStringLiteral("portable")));
    QVERIFY(QDir(m_work.path()).mkpath(QStringLiteral("home")));
    QVERIFY(QDir(m_work.path()).mkpath(QStringLiteral("runtime")));
    QVERIFY(QFile::setPermissions(m_work.filePath(QStringLiteral("runtime")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    m_program = m_work.filePath(QStringLiteral("portable/quillmark"));
    QVERIFY(QFile::copy(QStringLiteral(QUILLMARK_PROGRAM), m_program));
    QFile remembered(m_work.filePath(QStringLiteral("portable/lang.dat")));
    QVERIFY(remembered.open(QIODevice::WriteOnly));
    remembered.write(" 1 \r\n");
    remembered.close();

    const Run normal = Start(Environment());
    QVERIFY2(normal.shown, qPrintable(normal.err));
    QVERIFY2(normal.err.isEmpty(), qPrintable(normal.err));
    m_normal = normal.size;
}

QProcessEnvironment TestStartX11::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("HOME"), m_work.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_work.filePath(QStringLiteral("runtime")));
    return environment;
}

TestStartX11::Run TestStartX11::Start(const QProcessEnvironment& environment, const QStringList& wrapper,
                                      const std::function<void(qint64)>& whileShown)
{
    Run run;
    const QList<pid_t> before = Children();
    QProcess program;
    program.setProcessEnvironment(environment);
    QStringList command = wrapper + QStringList{m_program};
    QElapsedTimer clock;
    clock.start();
    program.start(command.takeFirst(), command);
    if (!program.waitForStarted())
        return run;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && program.state() != QProcess::NotRunning) {
        run.size = MainWindowShown();
        if (program.state() != QProcess::NotRunning && run.size.isValid()) {
            run.shown = true;
            break;
        }
        QTest::qWait(50); // the event loop runs: a silent display of the test accepts
    }
    run.elapsed = clock.elapsed();
    if (program.state() == QProcess::NotRunning) {
        if (program.exitStatus() == QProcess::NormalExit)
            run.code = program.exitCode();
    } else {
        if (run.shown && whileShown)
            whileShown(program.processId());
        program.terminate();
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished();
        }
    }
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    for (pid_t pid : Children()) {
        if (before.contains(pid))
            continue;
        ++run.left;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    return run;
}

void TestStartX11::start_environment_data()
{
    QTest::addColumn<QStringList>("variables"); // NAME=value; "<silent>" stands for a display that never answers
    QTest::addColumn<QString>("window");        // "normal", "larger", "smaller" than the normal size; empty: no start
    QTest::addColumn<QStringList>("line");      // pieces of the one line it must print; none: it prints nothing

    const QString normal = QStringLiteral("normal");
    const QString ignored = QStringLiteral("ignores QT_SCALE_FACTOR");
    for (const char* value : {"-1", "0", "0.2", "8.5", "100", "1e9", "nan", "inf", "abc", "1,5"}) {
        const QString variable = QStringLiteral("QT_SCALE_FACTOR=") + QLatin1String(value);
        QTest::newRow(qPrintable(variable)) << QStringList{variable} << normal
                                            << QStringList{ignored, QStringLiteral("\"%1\"").arg(QLatin1String(value))};
    }
    QTest::newRow("QT_SCALE_FACTOR=1.5") << QStringList{"QT_SCALE_FACTOR=1.5"} << QStringLiteral("larger")
                                         << QStringList();
    QTest::newRow("QT_SCALE_FACTOR=0.25") << QStringList{"QT_SCALE_FACTOR=0.25"} << QStringLiteral("smaller")
                                          << QStringList();
    QTest::newRow("QT_SCALE_FACTOR empty") << QStringList{"QT_SCALE_FACTOR="} << normal << QStringList();
    // The other variables that size what Qt draws, judged as QT_SCALE_FACTOR is.
    const struct {
        const char* variable;
        const char* value;
        const char* window; // empty: set aside
    } sizes[] = {
        {"QT_SCREEN_SCALE_FACTORS", "100", nullptr},
        {"QT_SCREEN_SCALE_FACTORS", "abc", nullptr},
        {"QT_SCREEN_SCALE_FACTORS", "1.5;100", nullptr},
        {"QT_SCREEN_SCALE_FACTORS", "screen=100", nullptr},
        {"QT_SCREEN_SCALE_FACTORS", "1.5", "larger"},
        {"QT_SCREEN_SCALE_FACTORS", "screen=1.5;", "larger"},
        {"QT_FONT_DPI", "100000", nullptr},
        {"QT_FONT_DPI", "abc", nullptr},
        {"QT_FONT_DPI", "120", "larger"},
    };
    for (const auto& size : sizes) {
        const QString variable = QLatin1String(size.variable) + QLatin1Char('=') + QLatin1String(size.value);
        QTest::newRow(qPrintable(variable))
            << QStringList{variable} << (size.window ? QLatin1String(size.window) : normal)
            << (size.window ? QStringList()
                            : QStringList{QStringLiteral("ignores ") + QLatin1String(size.variable),
                                          QStringLiteral("\"%1\"").arg(QLatin1String(size.value))});
    }

    const QString screen = qEnvironmentVariable("DISPLAY") + QStringLiteral(".7");
    QTest::newRow("DISPLAY of a screen the server lacks")
        << QStringList{"DISPLAY=" + screen} << QString() << QStringList{"\"" + screen + "\"", "no such screen"};
    QTest::newRow("DISPLAY that never answers")
        << QStringList{"DISPLAY=<silent>"} << QString() << QStringList{"\"<silent>\"", "did not answer"};
    QTest::newRow("QT_QPA_PLATFORM of no plugin")
        << QStringList{"QT_QPA_PLATFORM=garbage"} << QString() << QStringList{"\"garbage\"", "QT_QPA_PLATFORM"};
    // Installed plugins that cannot start here: Qt's fatal message, in one line of the program's.
    for (const char* platform : {"eglfs", "linuxfb"})
        QTest::newRow(qPrintable(QStringLiteral("QT_QPA_PLATFORM=") + QLatin1String(platform)))
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=") + QLatin1String(platform)} << QString()
            << QStringList{QStringLiteral("\"%1\"").arg(QLatin1String(platform)), QStringLiteral("Qt stopped")};
    QTest::newRow("QT_QPA_PLATFORM of no plugin, then X")
        << QStringList{"QT_QPA_PLATFORM=garbage;xcb"} << normal << QStringList();
}

void TestStartX11::start_environment()
{
    QFETCH(QStringList, variables);
    QFETCH(QString, window);
    QFETCH(QStringList, line);

    platform::testing::SilentDisplay silent;
    QVERIFY(silent.IsListening());
    QProcessEnvironment environment = Environment();
    for (QString variable : variables) {
        variable.replace(QLatin1String("<silent>"), silent.Display());
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    }
    for (QString& piece : line)
        piece.replace(QLatin1String("<silent>"), silent.Display());

    const Run run = Start(environment);
    QCOMPARE(run.left, 0);
    if (line.isEmpty()) {
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    } else {
        QVERIFY2(run.err.startsWith(QLatin1String("Quillmark ")) && run.err.count(QLatin1Char('\n')) == 1
                     && run.err.endsWith(QLatin1Char('\n')),
                 qPrintable(run.err));
        for (const QString& piece : line)
            QVERIFY2(run.err.contains(piece), qPrintable(run.err));
    }
    if (window.isEmpty()) {
        QVERIFY(!run.shown);
        QCOMPARE(run.code, 1);
        // A display that never answers is given up on within the bound, not waited for.
        QVERIFY2(run.elapsed < (platform::kDisplayAnswerSeconds + 10) * 1000, qPrintable(QString::number(run.elapsed)));
        return;
    }
    QVERIFY2(run.shown, qPrintable(QStringLiteral("no window after %1 ms, exit %2: %3").arg(run.elapsed).arg(run.code).arg(run.err)));
    if (window == QLatin1String("normal"))
        QCOMPARE(run.size, m_normal);
    else if (window == QLatin1String("larger"))
        QVERIFY2(run.size.width() > m_normal.width() && run.size.height() > m_normal.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(run.size.width()).arg(run.size.height())));
    else
        QVERIFY2(run.size.width() < m_normal.width() && run.size.height() < m_normal.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(run.size.width()).arg(run.size.height())));
}

void TestStartX11::start_wayland_data()
{
    QTest::addColumn<QString>("compositor"); // "silent", "full" (a backlog no connection gets through), "weston"
    QTest::newRow("a socket that accepts and never answers") << QStringLiteral("silent");
    QTest::newRow("a socket whose backlog is full") << QStringLiteral("full");
    QTest::newRow("a compositor that answers") << QStringLiteral("weston");
}

// A Wayland session alone: a compositor that hangs is given up on within the bound, in one
// line that names it, and one that answers still gets the program.
void TestStartX11::start_wayland()
{
    QFETCH(QString, compositor);
    const QString name = QStringLiteral("wayland-quillmark");
    QProcessEnvironment environment = Environment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), name);
    std::unique_ptr<platform::testing::SilentSocket> silent;
    std::unique_ptr<platform::testing::Weston> weston;
    if (compositor == QLatin1String("weston")) {
        weston = std::make_unique<platform::testing::Weston>();
        QVERIFY2(weston->Problem().isEmpty(), qPrintable(weston->Problem()));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), weston->Environment().value(QStringLiteral("XDG_RUNTIME_DIR")));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(platform::testing::Weston::Socket));
    } else {
        silent = std::make_unique<platform::testing::SilentSocket>(
            m_work.filePath(QStringLiteral("runtime/") + name),
            compositor == QLatin1String("full") ? platform::testing::SilentSocket::Full
                                                : platform::testing::SilentSocket::Accepting);
        QVERIFY(silent->IsReady());
    }

    QProcess program;
    program.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    program.start(m_program);
    QVERIFY(program.waitForStarted());
    const int bound = (platform::kDisplayAnswerSeconds + 1) * 1000;
    while (program.state() != QProcess::NotRunning && clock.elapsed() < bound)
        QTest::qWait(20); // the event loop runs: the silent socket accepts
    const qint64 elapsed = clock.elapsed();
    const bool running = program.state() != QProcess::NotRunning;
    if (running) {
        program.terminate();
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished();
        }
    }
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    if (weston) {
        QVERIFY2(running, qPrintable(QStringLiteral("ended after %1 ms: %2").arg(elapsed).arg(err)));
        QVERIFY2(err.isEmpty(), qPrintable(err));
        return;
    }
    QVERIFY2(!running, qPrintable(QStringLiteral("still running after %1 ms").arg(elapsed)));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(err.startsWith(QLatin1String("Quillmark ")) && err.count(QLatin1Char('\n')) == 1
                 && err.contains(QLatin1Char('"') + name + QLatin1Char('"')) && err.contains(QLatin1String("did not answer")),
             qPrintable(err));
}

// A Wayland session alone (a headless Weston), with Qt's platform plugins hidden as if
// qt6-wayland were not installed: one line that names what is missing.
void TestStartX11::start_waylandWithoutPlugin()
{
    const platform::testing::Weston weston;
    QVERIFY2(weston.Problem().isEmpty(), qPrintable(weston.Problem()));
    const platform::testing::HiddenFolder plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath)
                                                  + QStringLiteral("/platforms"));
    const QString unavailable = plugins.Unavailable();
    if (!unavailable.isEmpty()) {
        if (::geteuid() == 0)
            QFAIL(qPrintable(unavailable));
        QSKIP(qPrintable(unavailable));
    }
    QProcessEnvironment environment = Environment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), weston.Environment().value(QStringLiteral("XDG_RUNTIME_DIR")));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(platform::testing::Weston::Socket));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    const Run run = Start(environment, plugins.Wrapper());
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.count(QLatin1Char('\n')) == 1 && run.err.startsWith(QLatin1String("Quillmark "))
                 && run.err.contains(QLatin1String("Wayland plugin")) && run.err.contains(QLatin1String("qt6-wayland"))
                 && run.err.contains(QLatin1String(platform::testing::Weston::Socket)),
             qPrintable(run.err));
}

// What Qt warns of while it starts is held until the start is through, then shown as Qt
// words it: a runtime folder that others may read.
void TestStartX11::start_toolkitWarning()
{
    const QString loose = m_work.filePath(QStringLiteral("loose-runtime"));
    QVERIFY(QDir().mkpath(loose));
    QVERIFY(QFile::setPermissions(loose, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                             | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), loose);
    const Run run = Start(environment);
    QVERIFY2(run.shown, qPrintable(run.err));
    QCOMPARE(run.err, QStringLiteral("QStandardPaths: wrong permissions on runtime directory %1, 0755 instead of 0700\n")
                          .arg(loose));
}

void TestStartX11::start_mailProgramEnvironment_data()
{
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM as the user gave it; empty: unset
    QTest::newRow("the user set none") << QString();
    QTest::newRow("the user set one") << QStringLiteral("garbage;xcb");
}

// The program the mail link starts (xdg-open, a stand-in here that records its environment)
// gets the user's QT_QPA_PLATFORM, or none: not the platform the display check chose.
void TestStartX11::start_mailProgramEnvironment()
{
    QFETCH(QString, platform);
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString recorded = bin.filePath(QStringLiteral("environment"));
    QFile opener(bin.filePath(QStringLiteral("xdg-open")));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\nenv > \"$0.tmp\" && mv \"$0.tmp\" " + QFile::encodeName(recorded) + "\n");
    opener.close();
    QVERIFY(opener.setPermissions(opener.permissions() | QFile::ExeOwner));
    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QString keys;
    const Run run = Start(environment, {}, [&](qint64) {
        // No window manager gives the main window the focus: the test does.
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), kMainWindow,
                                                      QStringLiteral("windowfocus"), QStringLiteral("--sync")});
        // The French About box (Alt+A), then its link, reached by Tab after OK.
        keys = platform::testing::PressXKeys({QStringLiteral("alt+a")});
        QTest::qWait(500);
        if (keys.isEmpty())
            keys = platform::testing::PressXKeys({QStringLiteral("Tab"), QStringLiteral("Return")});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(recorded), 10000);
    });
    QVERIFY2(run.shown, qPrintable(run.err));
    QVERIFY2(keys.isEmpty(), qPrintable(keys));
    QFile file(recorded);
    QVERIFY2(file.open(QIODevice::ReadOnly), "the mail program was not started");
    const QList<QByteArray> lines = file.readAll().split('\n');
    QStringList found;
    for (const QByteArray& line : lines)
        if (line.startsWith("QT_QPA_PLATFORM="))
            found << QString::fromLocal8Bit(line.mid(int(qstrlen("QT_QPA_PLATFORM="))));
    QCOMPARE(found, platform.isEmpty() ? QStringList() : QStringList{platform});
}

// Started with descriptors 0, 1 and 2 closed, the program opens them onto /dev/null
// before anything else can take them (an X socket on 2 would receive the warnings).
void TestStartX11::start_closedStandardDescriptors()
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        QStringList descriptors;
        const Run run = Start(Environment(), {QStringLiteral("sh"), QStringLiteral("-c"),
                                              QStringLiteral("exec \"$0\" <&- >&- 2>&-")},
                              [&](qint64 pid) {
                                  for (int fd = 0; fd <= 2; ++fd)
                                      descriptors << QFileInfo(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd))
                                                         .symLinkTarget();
                              });
        QVERIFY2(run.shown, qPrintable(QStringLiteral("start %1: exit %2").arg(attempt).arg(run.code)));
        QCOMPARE(descriptors, QStringList(3, QStringLiteral("/dev/null")));
    }
}

void TestStartX11::start_sessionBus_data()
{
    QTest::addColumn<bool>("bus");
    QTest::newRow("no session bus") << false;
    QTest::newRow("a session bus") << true;
}

// Without a session bus nothing is autolaunched for the program (no bus daemon outlives
// it, no ~/.dbus); with one, the program connects to it as before.
void TestStartX11::start_sessionBus()
{
    QFETCH(bool, bus);
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty(),
             "dbus-launch is not installed (dbus-x11): a run without a bus would prove nothing");
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    QProcess daemon;
    QString address;
    if (bus) {
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                     QStringLiteral("--print-address=1")});
        QVERIFY(daemon.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(daemon.canReadLine(), 10000);
        address = QString::fromLocal8Bit(daemon.readLine()).trimmed();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    }
    bool onTheBus = false;
    const Run run = Start(environment, {}, [&](qint64 pid) {
        if (!bus) {
            QTest::qWait(2000); // the toolkit's uses of the bus come soon after the first window
            return;
        }
        QDBusConnection connection = QDBusConnection::connectToBus(address, QStringLiteral("quillmark-test"));
        const QDeadlineTimer deadline(10000);
        while (!onTheBus && !deadline.hasExpired() && connection.isConnected()) {
            for (const QString& name : connection.interface()->registeredServiceNames().value())
                if (name.startsWith(QLatin1Char(':')) && connection.interface()->servicePid(name).value() == uint(pid))
                    onTheBus = true;
            QTest::qWait(100);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("quillmark-test"));
    });
    if (bus) {
        daemon.terminate();
        daemon.waitForFinished();
        // What the bus started (the accessibility bus, say) goes with it.
        QTest::qWait(200);
        for (pid_t pid : Children()) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    QVERIFY2(run.shown, qPrintable(run.err));
    QVERIFY2(run.left == 0, qPrintable(QStringLiteral("%1 processes outlived the program").arg(run.left)));
    QVERIFY2(!QFileInfo::exists(home.filePath(QStringLiteral(".dbus"))), "~/.dbus was made");
    QCOMPARE(onTheBus, bus);
}

QTEST_GUILESS_MAIN(TestStartX11)

#include "tst_start_x11.moc"
