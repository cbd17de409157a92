/*
 * Sets up one display situation per table row, asks ChooseDisplay() in this same process what to
 * do with it, and compares the platform, problem and name it returns. The table speaks in
 * placeholders such as "weston" and "listening"; display_problem() turns them into real sockets
 * and paths before it sets the environment. Environment variables and the plugin folder setting
 * belong to the whole process, so each row puts them back before its first comparison, or a
 * failing row would spoil the next.
 */
#include "platform/session/Display.h"
#include "platform/testing/Weston.h"

#include <QDir>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// QFETCH and addColumn carry the enum through Qt's meta-type system, which needs this declaration
// at global scope.
Q_DECLARE_METATYPE(platform::DisplayProblem)

class TestDisplay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void display_problem_data();
    void display_problem();
};

void TestDisplay::display_problem_data()
{
    using P = platform::DisplayProblem;
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    // "listening" = a socket that accepts, but no Wayland server behind it; "weston" = a compositor that answers
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<bool>("plugins");       // Qt's platform plugins are found, else an empty folder is searched
    QTest::addColumn<QByteArray>("chosen");  // what QT_QPA_PLATFORM is set to, empty: left alone
    QTest::addColumn<P>("problem");
    QTest::addColumn<QByteArray>("name"); // what the problem is about; "listening", "weston": that socket's name

    const QByteArray none;
    // Rows using this name keep the empty temporary folder as XDG_RUNTIME_DIR, so no socket can be
    // found under it.
    const QByteArray gone("quillmark-no-such-wayland");
    QTest::newRow("headless platform chosen") << QByteArray("offscreen") << none << none << true
                                              << QByteArray("offscreen") << P::None << none;
    QTest::newRow("headless platform without its plugin")
        << QByteArray("offscreen") << none << none << false << none << P::NoPlatformPlugin << QByteArray("offscreen");
    // The expected name stops at the colon: of "garbage:option=1" just "garbage" is told, without
    // the options.
    QTest::newRow("a platform no plugin provides")
        << QByteArray("garbage:option=1") << none << none << true << none << P::NoPlatformPlugin
        << QByteArray("garbage");
    QTest::newRow("a platform no plugin provides, then a headless one")
        << QByteArray("garbage;offscreen") << none << none << true << QByteArray("offscreen") << P::None << none;
    QTest::newRow("no display at all") << none << none << none << true << none << P::NoDisplay << none;
    // The listening socket is there to be ignored: with xcb named, a Wayland server is no way out.
    QTest::newRow("X chosen, no display")
        << QByteArray("xcb") << none << QByteArray("listening") << true << none << P::NoDisplay << none;
    QTest::newRow("X display that cannot be reached")
        << none << QByteArray(":7731") << none << true << none << P::Unreachable << QByteArray(":7731");
    // With no platform named, a dead Wayland name counts as no display; the last row has the same
    // socket but names wayland, and expects WaylandUnreachable with the socket's name.
    QTest::newRow("Wayland socket that does not answer") << none << none << gone << true << none << P::NoDisplay << none;
    QTest::newRow("a list of nothing, no display") << QByteArray(";") << none << none << true << none << P::NoDisplay
                                                   << none;
    QTest::newRow("Wayland asked for, then a headless platform")
        << QByteArray("wayland;offscreen") << none << gone << true << QByteArray("offscreen") << P::None << none;
    QTest::newRow("Wayland session alone")
        << none << none << QByteArray("weston") << true << QByteArray("wayland") << P::None << none;
    QTest::newRow("Wayland session without Qt's Wayland plugin")
        << none << none << QByteArray("weston") << false << none << P::WaylandWithoutPlugin
        << QByteArray("weston");
    // Both ways fail here, and the missing plugin is expected to be told rather than the
    // unreachable X display.
    QTest::newRow("X unreachable, Wayland session without Qt's Wayland plugin")
        << none << QByteArray(":7731") << QByteArray("weston") << false << none << P::WaylandWithoutPlugin
        << QByteArray("weston");
    // The name is the platform asked for here, not the socket as in the two rows above.
    QTest::newRow("Wayland asked for without Qt's Wayland plugin")
        << QByteArray("wayland") << none << QByteArray("weston") << false << none
        << P::NamedWaylandWithoutPlugin << QByteArray("wayland");
    // A compositor that took the connection and hangs is the one meant: no fall back to X.
    QTest::newRow("Wayland session that never answers")
        << none << QByteArray(":7731") << QByteArray("listening") << true << none << P::WaylandSilent
        << QByteArray("listening");
    QTest::newRow("Wayland asked for, socket gone")
        << QByteArray("wayland") << none << gone << true << none << P::WaylandUnreachable << gone;
}

// Whether the program can start is told before Qt is touched.
void TestDisplay::display_problem()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(bool, plugins);
    QFETCH(QByteArray, chosen);
    QFETCH(platform::DisplayProblem, problem);
    QFETCH(QByteArray, name);

    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    int listening = -1;
    const QByteArray listeningName("wayland-quillmark");
    if (name == "listening")
        name = listeningName;
    if (name == "weston")
        name = platform::testing::Weston::Socket;
    // Declared out here so that the compositor outlives the if block and still answers when
    // ChooseDisplay() runs.
    std::unique_ptr<platform::testing::Weston> weston;
    QByteArray runtimePath = QFile::encodeName(runtime.path());
    if (wayland == "weston") {
        weston = std::make_unique<platform::testing::Weston>();
        QVERIFY2(weston->Problem().isEmpty(), qPrintable(weston->Problem()));
        wayland = platform::testing::Weston::Socket;
        runtimePath = QFile::encodeName(weston->Environment().value(QStringLiteral("XDG_RUNTIME_DIR")));
    }
    // Connecting succeeds as soon as the socket listens, because the kernel queues the connection;
    // nobody here calls accept() or replies, which is what a hung compositor looks like to the
    // client.
    if (wayland == "listening") {
        wayland = listeningName;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(runtime.filePath(QString::fromLatin1(wayland)));
        // Strictly shorter, so that the zeroed address keeps a terminating null after the copied
        // path.
        QVERIFY(path.size() < int(sizeof address.sun_path));
        memcpy(address.sun_path, path.constData(), size_t(path.size()));
        listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(listening >= 0);
        QVERIFY(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
        QVERIFY(::listen(listening, 1) == 0);
    }
    QTemporaryDir noPlugins;
    QVERIFY(noPlugins.isValid());
    if (!plugins)
        platform::SetPlatformPluginFoldersForTesting({noPlugins.path()});

    const QList<QByteArray> names{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                                  "XDG_SESSION_TYPE"};
    // qgetenv() gives an empty value both for an unset variable and for an empty one, so the flag
    // records which it was.
    QList<QPair<QByteArray, bool>> saved;
    for (const QByteArray& variable : names)
        saved.append({qgetenv(variable.constData()), qEnvironmentVariableIsSet(variable.constData())});
    // Same order as names, since the loop pairs them by index. An empty entry leaves its variable
    // set but empty, not unset.
    const QList<QByteArray> values{platform, display, wayland, runtimePath, QByteArray()};
    for (int i = 0; i < names.size(); ++i)
        qputenv(names[i].constData(), values[i]);

    const platform::DisplayChoice choice = platform::ChooseDisplay();

    for (int i = 0; i < names.size(); ++i) {
        if (saved[i].second)
            qputenv(names[i].constData(), saved[i].first);
        else
            qunsetenv(names[i].constData());
    }
    platform::SetPlatformPluginFoldersForTesting({});
    if (listening >= 0)
        ::close(listening);

    QCOMPARE(choice.Platform, chosen);
    QCOMPARE(choice.Problem, problem);
    QCOMPARE(choice.Name, name);
}

QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
