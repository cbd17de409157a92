// How the program starts in X and Wayland sessions: each row runs this binary again
// with the session's variables, picking the display exactly as main() does, and reads
// what it printed. Run under an X server of its own (xvfb-run).
#include "platform/session/Display.h"
#include "platform/testing/SilentDisplay.h"
#include "platform/testing/Weston.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using platform::DisplayProblem;
Q_DECLARE_METATYPE(platform::DisplayProblem)

namespace {

// What main() does before it builds its windows. Prints the platform Qt runs on, or
// the problem (its number and name) on standard error.
int StartAsTheProgram(char* program, const char* pluginFolder)
{
    if (pluginFolder)
        platform::SetPlatformPluginFoldersForTesting({QString::fromLocal8Bit(pluginFolder)});
    // Comes before QApplication because Qt ends the process itself when it cannot open its
    // platform; here the problem can still be told and answered with exit status 1.
    platform::DisplayChoice choice = platform::ChooseDisplay();
    if (choice.Problem != DisplayProblem::None) {
        // Start() reads this line back, so its shape is fixed: one line, the number, a space, the
        // name. Without a name it is the number and a trailing space, which trimming removes.
        std::fprintf(stderr, "%d %s\n", int(choice.Problem), choice.Name.constData());
        return 1;
    }
    // QApplication keeps using argc and argv for as long as it lives, so these, and the bytes of
    // choice.Platform they point into, are declared before it and outlive it.
    char option[] = "-platform";
    char* argv[] = {program, option, choice.Platform.data(), nullptr};
    // An empty Platform leaves the option out: with a count of 1 Qt sees just the program name and
    // follows QT_QPA_PLATFORM or its own default.
    int arguments = choice.Platform.isEmpty() ? 1 : 3;
    QApplication app(arguments, argv);
    choice.Connection.reset();
    std::printf("%s\n", qPrintable(QGuiApplication::platformName()));
    return 0;
}

QString UnusedXDisplay()
{
    for (int n = 7731;; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return QStringLiteral(":%1").arg(n);
}

} // namespace

// The table tests build an environment, hand it to Start() and let Expect() judge the outcome. The
// silent display test runs its child by itself, because it has to time it.
class TestDisplayX11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void start_inSession_data();
    void start_inSession();
    void start_silentDisplay();
    void start_withACompositor_data();
    void start_withACompositor();

private:
    struct Outcome {
        QString platform; // what Qt ran on
        // Stays -1 unless the child's error output had the shape of the line StartAsTheProgram()
        // prints, which lets Expect() tell a refusal from a crash or stray messages.
        int problem = -1; // else the problem told
        QString name;
        int code = -1;
        QString err;
    };
    // Runs this binary as the program would start, in `environment`; with `noPlugins`,
    // the platform plugins are looked for in an empty folder.
    static Outcome Start(const QProcessEnvironment& environment, bool noPlugins = false);
    // A failed check in here returns from Expect() alone, not from the test, so the tests call it
    // as their last step.
    static void Expect(const Outcome& outcome, const QString& platform, DisplayProblem problem, const QString& name);
};

void TestDisplayX11::start_inSession_data()
{
    QTest::addColumn<QStringList>("variables"); // NAME=value; NAME= unsets it
    QTest::addColumn<QString>("platform");      // empty: the program must refuse to start
    QTest::addColumn<DisplayProblem>("problem");
    QTest::addColumn<QString>("name"); // what the problem is about

    const QString x = QStringLiteral("xcb");
    const auto none = DisplayProblem::None;
    // The suffixes below are appended to this, so it must carry no screen number of its own: ":99"
    // becomes ":99.7".
    const QString display = qEnvironmentVariable("DISPLAY");
    QTest::newRow("X session") << QStringList() << x << none << QString();
    QTest::newRow("X session, its first screen") << QStringList{"DISPLAY=" + display + ".0"} << x << none << QString();
    QTest::newRow("X session, a screen it does not have")
        << QStringList{"DISPLAY=" + display + ".7"} << QString() << DisplayProblem::NoScreen << display + ".7";
    QTest::newRow("WAYLAND_DISPLAY without a socket") << QStringList{"WAYLAND_DISPLAY=wayland-7"} << x << none
                                                      << QString();
    QTest::newRow("XDG_SESSION_TYPE=wayland") << QStringList{"XDG_SESSION_TYPE=wayland"} << x << none << QString();
    QTest::newRow("GNOME on Wayland with XWayland")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP=GNOME"} << x
        << none << QString();
    QTest::newRow("QT_QPA_PLATFORM=xcb in a Wayland session")
        << QStringList{"QT_QPA_PLATFORM=xcb", "XDG_SESSION_TYPE=wayland"} << x << none << QString();
    // With a list, the failed first entry gives way to xcb; the next row names wayland alone and
    // must refuse, although X would answer.
    QTest::newRow("QT_QPA_PLATFORM=wayland;xcb, no compositor")
        << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "WAYLAND_DISPLAY=wayland-7"} << x << none << QString();
    QTest::newRow("QT_QPA_PLATFORM=wayland, no compositor")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-7"} << QString()
        << DisplayProblem::WaylandUnreachable << QStringLiteral("wayland-7");
    const QString unused = UnusedXDisplay();
    QTest::newRow("X unreachable, Wayland variables")
        << QStringList{"DISPLAY=" + unused, "WAYLAND_DISPLAY=wayland-7", "XDG_SESSION_TYPE=wayland"} << QString()
        << DisplayProblem::Unreachable << unused;
    QTest::newRow("no X display, Wayland session type")
        << QStringList{"DISPLAY=", "XDG_SESSION_TYPE=wayland"} << QString() << DisplayProblem::NoDisplay << QString();
}

void TestDisplayX11::start_inSession()
{
    QFETCH(QStringList, variables);
    QFETCH(QString, platform);
    QFETCH(DisplayProblem, problem);
    QFETCH(QString, name);

    QTemporaryDir runtime; // no Wayland socket in it
    QVERIFY(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Whatever session the tests run in must not leak into the rows. DISPLAY is kept, as the rows
    // rely on the X server around the test.
    for (const char* variable : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP"})
        environment.remove(QLatin1String(variable));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    for (const QString& variable : variables) {
        const QString key = variable.section(QLatin1Char('='), 0, 0);
        const QString value = variable.section(QLatin1Char('='), 1);
        if (value.isEmpty())
            environment.remove(key);
        else
            environment.insert(key, value);
    }
    Expect(Start(environment), platform, problem, name);
}

// An X display that takes the connection and never answers: the start gives up within
// the bound, naming the display, instead of waiting for ever.
void TestDisplayX11::start_silentDisplay()
{
    platform::testing::SilentDisplay silent;
    QVERIFY2(silent.IsListening(), "no free display number for the silent display");

    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("DISPLAY"), silent.Display());
    QProcess child;
    child.setProcessEnvironment(environment);
    QElapsedTimer clock;
    // Started before the child, so the measured time can only be longer than the child's own wait,
    // which the lower bound below relies on.
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start")});
    QVERIFY(child.waitForStarted());
    // Waits while running the event loop, so that the process's end is noticed; the 10 extra
    // seconds are room for starting and ending the child.
    QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, (platform::kDisplayAnswerSeconds + 10) * 1000);
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(silent.Accepted() > 0, "the start never connected to the silent display");
    // Ending sooner would mean the child gave up without using its full bound; 100 ms of slack are
    // allowed.
    QVERIFY2(elapsed >= platform::kDisplayAnswerSeconds * 1000 - 100, qPrintable(QString::number(elapsed)));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 1);
    QCOMPARE(QString::fromLocal8Bit(child.readAllStandardError()).trimmed(),
             QStringLiteral("%1 %2").arg(int(DisplayProblem::Silent)).arg(silent.Display()));
}

TestDisplayX11::Outcome TestDisplayX11::Start(const QProcessEnvironment& environment, bool noPlugins)
{
    QTemporaryDir empty;
    QStringList arguments{QStringLiteral("--start")};
    if (noPlugins)
        arguments << empty.path();
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // A hung child is killed after 30 seconds and waited for, so the outcome is a failure with
    // code -1 and no process stays behind.
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
    }
    Outcome outcome;
    outcome.code = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    outcome.platform = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    outcome.err = QString::fromLocal8Bit(child.readAllStandardError());
    // For instance "3 :7731" splits into "3" and ":7731"; a line with no name leaves told.value(1)
    // empty instead of failing.
    const QStringList told = outcome.err.trimmed().split(QLatin1Char(' '));
    bool number = false;
    const int problem = told.value(0).toInt(&number);
    // All three must hold. A Qt warning printed beside the line makes a second newline, so problem
    // stays -1 and Expect() shows the whole text.
    if (outcome.code == 1 && number && outcome.err.count(QLatin1Char('\n')) == 1) {
        outcome.problem = problem;
        outcome.name = told.value(1);
    }
    return outcome;
}

void TestDisplayX11::Expect(const Outcome& outcome, const QString& platform, DisplayProblem problem,
                            const QString& name)
{
    if (!platform.isEmpty()) {
        // Checked first so that a child that refused shows its error text; a start that works must
        // also print no warning.
        QVERIFY2(outcome.err.isEmpty(), qPrintable(outcome.err));
        QCOMPARE(outcome.code, 0);
        QCOMPARE(outcome.platform, platform);
    } else {
        QVERIFY2(outcome.problem >= 0, qPrintable(outcome.err)); // one line, and exit status 1
        QVERIFY(outcome.platform.isEmpty());
        QCOMPARE(outcome.problem, int(problem));
        QCOMPARE(outcome.name, name);
    }
}

void TestDisplayX11::start_withACompositor_data()
{
    QTest::addColumn<bool>("withX");
    QTest::addColumn<QString>("named"); // QT_QPA_PLATFORM
    QTest::addColumn<bool>("plugins");  // Qt's platform plugins are found, else the search sees none
    QTest::addColumn<QString>("platform");
    QTest::addColumn<DisplayProblem>("problem");

    const auto none = DisplayProblem::None;
    // X first wherever both answer, as the session's own X programs run.
    QTest::newRow("XWayland and Wayland") << true << QString() << true << QStringLiteral("xcb") << none;
    QTest::newRow("Wayland alone") << false << QString() << true << QStringLiteral("wayland") << none;
    QTest::newRow("Wayland asked for beside XWayland")
        << true << QStringLiteral("wayland") << true << QStringLiteral("wayland") << none;
    // The empty folder affects the search in ChooseDisplay(); Qt must still load its xcb plugin
    // for this row to pass.
    QTest::newRow("XWayland and Wayland, without Qt's Wayland plugin")
        << true << QString() << false << QStringLiteral("xcb") << none;
    QTest::newRow("Wayland alone, without Qt's Wayland plugin")
        << false << QString() << false << QString() << DisplayProblem::WaylandWithoutPlugin;
}

// A real Wayland compositor: a headless Weston on a socket of the test's own.
void TestDisplayX11::start_withACompositor()
{
    QFETCH(bool, withX);
    QFETCH(QString, named);
    QFETCH(bool, plugins);
    QFETCH(QString, platform);
    QFETCH(DisplayProblem, problem);
    const platform::testing::Weston weston;
    QVERIFY2(weston.Problem().isEmpty(), qPrintable(weston.Problem()));

    // Brings the compositor's runtime folder, where its socket is; WAYLAND_DISPLAY is not touched
    // here, so it stays as Weston gives it.
    QProcessEnvironment environment = weston.Environment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    if (!withX)
        environment.remove(QStringLiteral("DISPLAY"));
    if (!named.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), named);
    // The table has no name column: a refusal is expected to name the compositor's socket, and for
    // a start that works Expect() ignores the name.
    Expect(Start(environment, !plugins), platform, problem,
           platform.isEmpty() ? QLatin1String(platform::testing::Weston::Socket) : QString());
}

int main(int argc, char* argv[])
{
    // Comes before any application object, since a process may have just one at a time and the
    // child builds its own QApplication.
    if (argc >= 2 && qstrcmp(argv[1], "--start") == 0)
        return StartAsTheProgram(argv[0], argc >= 3 ? argv[2] : nullptr);
    // A core application needs no display, and gives applicationFilePath(), with which the tests
    // start this binary again.
    QCoreApplication app(argc, argv);
    TestDisplayX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_display_x11.moc"
