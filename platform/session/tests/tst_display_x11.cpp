// How the program starts in X and Wayland sessions: each row runs this binary again
// with the session's variables, picking the display exactly as main() does, and reads
// what it printed. Run under an X server of its own (xvfb-run).
#include "platform/session/Display.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

// What main() does before it builds its windows.
int StartAsTheProgram(char* program)
{
    const QString problem = platform::PrepareDisplay();
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    int arguments = 1;
    char* argv[] = {program, nullptr};
    QApplication app(arguments, argv);
    std::printf("%s\n", qPrintable(QGuiApplication::platformName()));
    return 0;
}

bool HasWaylandPlugin()
{
    return !QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"))
                .entryList({QStringLiteral("libqwayland*")}, QDir::Files)
                .isEmpty();
}

QString UnusedXDisplay()
{
    for (int n = 7731;; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return QStringLiteral(":%1").arg(n);
}

} // namespace

class TestDisplayX11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void start_inSession_data();
    void start_inSession();
    void start_withACompositor_data();
    void start_withACompositor();

private:
    // Runs this binary as the program would start, in `environment`.
    static void Start(const QProcessEnvironment& environment, QString* out, QString* err, int* code);
};

void TestDisplayX11::start_inSession_data()
{
    QTest::addColumn<QStringList>("variables"); // NAME=value; NAME= unsets it
    QTest::addColumn<QString>("platform");      // empty: the program must refuse to start
    QTest::addColumn<QString>("message");       // a piece of its one line when it refuses

    const QString x = QStringLiteral("xcb");
    QTest::newRow("X session") << QStringList() << x << QString();
    QTest::newRow("WAYLAND_DISPLAY without a socket") << QStringList{"WAYLAND_DISPLAY=wayland-7"} << x << QString();
    QTest::newRow("XDG_SESSION_TYPE=wayland") << QStringList{"XDG_SESSION_TYPE=wayland"} << x << QString();
    QTest::newRow("GNOME on Wayland with XWayland")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP=GNOME"} << x
        << QString();
    QTest::newRow("QT_QPA_PLATFORM=xcb in a Wayland session")
        << QStringList{"QT_QPA_PLATFORM=xcb", "XDG_SESSION_TYPE=wayland"} << x << QString();
    QTest::newRow("QT_QPA_PLATFORM=wayland;xcb, no compositor")
        << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "WAYLAND_DISPLAY=wayland-7"} << x << QString();
    QTest::newRow("QT_QPA_PLATFORM=wayland, no compositor")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-7"} << QString()
        << (HasWaylandPlugin() ? QStringLiteral("cannot reach the Wayland display \"wayland-7\"")
                               : QStringLiteral("Wayland plugin is not installed"));
    QTest::newRow("X unreachable, Wayland variables")
        << QStringList{"DISPLAY=" + UnusedXDisplay(), "WAYLAND_DISPLAY=wayland-7", "XDG_SESSION_TYPE=wayland"}
        << QString() << QStringLiteral("cannot reach the display");
    QTest::newRow("no X display, Wayland session type")
        << QStringList{"DISPLAY=", "XDG_SESSION_TYPE=wayland"} << QString() << QStringLiteral("none is set");
}

void TestDisplayX11::start_inSession()
{
    QFETCH(QStringList, variables);
    QFETCH(QString, platform);
    QFETCH(QString, message);

    QTemporaryDir runtime; // no Wayland socket in it
    QVERIFY(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    for (const QString& variable : variables) {
        const QString name = variable.section(QLatin1Char('='), 0, 0);
        const QString value = variable.section(QLatin1Char('='), 1);
        if (value.isEmpty())
            environment.remove(name);
        else
            environment.insert(name, value);
    }

    QString out, err;
    int code = -1;
    Start(environment, &out, &err, &code);
    if (!platform.isEmpty()) {
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QCOMPARE(code, 0);
        QCOMPARE(out, platform);
    } else {
        QCOMPARE(code, 1);
        QVERIFY(out.isEmpty());
        QVERIFY2(err.endsWith(QLatin1Char('\n')) && err.count(QLatin1Char('\n')) == 1, qPrintable(err));
        QVERIFY2(err.startsWith(QLatin1String("Quillmark ")) && err.contains(message), qPrintable(err));
    }
}

void TestDisplayX11::Start(const QProcessEnvironment& environment, QString* out, QString* err, int* code)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start")});
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
    }
    *out = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    *err = QString::fromLocal8Bit(child.readAllStandardError());
    *code = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

void TestDisplayX11::start_withACompositor_data()
{
    QTest::addColumn<bool>("withX");
    QTest::addColumn<QString>("named"); // QT_QPA_PLATFORM
    QTest::addColumn<QString>("platform");
    QTest::newRow("XWayland and Wayland") << true << QString() << QStringLiteral("xcb");
    // Natively where Qt can; without its Wayland plugin, the line of a session without a display.
    QTest::newRow("Wayland alone") << false << QString()
                                   << (HasWaylandPlugin() ? QStringLiteral("wayland") : QString());
    if (HasWaylandPlugin())
        QTest::newRow("Wayland asked for beside XWayland") << true << QStringLiteral("wayland")
                                                           << QStringLiteral("wayland");
}

// A real Wayland compositor, where Weston happens to be installed (no package list asks for it).
void TestDisplayX11::start_withACompositor()
{
    QFETCH(bool, withX);
    QFETCH(QString, named);
    QFETCH(QString, platform);
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    if (weston.isEmpty())
        QSKIP("Weston is not installed");

    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString socket = QStringLiteral("quillmark-wayland");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess compositor;
    compositor.setProcessEnvironment(environment);
    compositor.start(weston, {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + socket,
                              QStringLiteral("--idle-time=0")});
    QVERIFY(compositor.waitForStarted());
    const auto stop = qScopeGuard([&] {
        compositor.terminate();
        if (!compositor.waitForFinished(5000)) {
            compositor.kill();
            compositor.waitForFinished();
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(runtime.filePath(socket)), 10000);

    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    if (!withX)
        environment.remove(QStringLiteral("DISPLAY"));
    if (!named.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), named);
    QString out, err;
    int code = -1;
    Start(environment, &out, &err, &code);
    if (!platform.isEmpty()) {
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QCOMPARE(code, 0);
        QCOMPARE(out, platform);
    } else {
        QCOMPARE(code, 1);
        QVERIFY2(err.contains(QLatin1String("none is set")) && err.count(QLatin1Char('\n')) == 1, qPrintable(err));
    }
}

int main(int argc, char* argv[])
{
    if (argc == 2 && qstrcmp(argv[1], "--start") == 0)
        return StartAsTheProgram(argv[0]);
    QCoreApplication app(argc, argv);
    TestDisplayX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_display_x11.moc"
