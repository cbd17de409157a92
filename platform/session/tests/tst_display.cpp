#include "platform/session/Display.h"

#include <QDir>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class TestDisplay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void display_problem_data();
    void display_problem();
};

void TestDisplay::display_problem_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland"); // "listening" = a socket that accepts, but no Wayland server behind it
    QTest::addColumn<QByteArray>("chosen");  // what QT_QPA_PLATFORM is set to, empty: left alone
    QTest::addColumn<QString>("problem");    // a piece of the message, empty when the program may start

    const QString none = QStringLiteral("none is set");
    QTest::newRow("headless platform chosen")
        << QByteArray("offscreen") << QByteArray() << QByteArray() << QByteArray("offscreen") << QString();
    QTest::newRow("no display at all") << QByteArray() << QByteArray() << QByteArray() << QByteArray() << none;
    QTest::newRow("X chosen, no display")
        << QByteArray("xcb") << QByteArray() << QByteArray("listening") << QByteArray() << none;
    QTest::newRow("X display that does not answer")
        << QByteArray() << QByteArray(":7731") << QByteArray() << QByteArray() << QStringLiteral("\":7731\"");
    QTest::newRow("Wayland socket that does not answer")
        << QByteArray() << QByteArray() << QByteArray("quillmark-no-such-wayland") << QByteArray() << none;
    QTest::newRow("a list of nothing, no display")
        << QByteArray(";") << QByteArray() << QByteArray() << QByteArray() << none;
    QTest::newRow("Wayland asked for, then a headless platform")
        << QByteArray("wayland;offscreen") << QByteArray() << QByteArray("quillmark-no-such-wayland")
        << QByteArray("offscreen") << QString();
    // Without Qt's Wayland plugin a live socket alone would still end in Qt's abort.
    const bool qtHasWayland = !QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"))
                                   .entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
    if (!qtHasWayland) {
        QTest::newRow("Wayland without Qt's Wayland plugin")
            << QByteArray() << QByteArray() << QByteArray("listening") << QByteArray() << none;
        QTest::newRow("Wayland asked for without Qt's Wayland plugin")
            << QByteArray("wayland") << QByteArray() << QByteArray("listening") << QByteArray()
            << QStringLiteral("plugin is not installed");
    } else {
        QTest::newRow("Wayland session alone")
            << QByteArray() << QByteArray() << QByteArray("listening") << QByteArray("wayland") << QString();
        QTest::newRow("Wayland asked for, socket gone")
            << QByteArray("wayland") << QByteArray() << QByteArray("quillmark-no-such-wayland") << QByteArray()
            << QStringLiteral("cannot reach the Wayland display \"quillmark-no-such-wayland\"");
    }
}

// Whether the program can start is told before Qt is touched, in one line of its own.
void TestDisplay::display_problem()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, chosen);
    QFETCH(QString, problem);

    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    int listening = -1;
    if (wayland == "listening") {
        wayland = "wayland-quillmark";
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(runtime.filePath(QString::fromLatin1(wayland)));
        QVERIFY(path.size() < int(sizeof address.sun_path));
        memcpy(address.sun_path, path.constData(), size_t(path.size()));
        listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(listening >= 0);
        QVERIFY(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
        QVERIFY(::listen(listening, 1) == 0);
    }

    const QList<QByteArray> names{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                                  "XDG_SESSION_TYPE"};
    QList<QPair<QByteArray, bool>> saved;
    for (const QByteArray& name : names)
        saved.append({qgetenv(name.constData()), qEnvironmentVariableIsSet(name.constData())});
    const QList<QByteArray> values{platform, display, wayland, QFile::encodeName(runtime.path()), QByteArray()};
    for (int i = 0; i < names.size(); ++i)
        qputenv(names[i].constData(), values[i]);

    const platform::DisplayChoice choice = platform::ChooseDisplay();

    for (int i = 0; i < names.size(); ++i) {
        if (saved[i].second)
            qputenv(names[i].constData(), saved[i].first);
        else
            qunsetenv(names[i].constData());
    }
    if (listening >= 0)
        ::close(listening);

    QCOMPARE(choice.Platform, chosen);
    if (problem.isEmpty()) {
        QVERIFY2(choice.Problem.isEmpty(), qPrintable(choice.Problem));
    } else {
        QVERIFY2(choice.Problem.contains(problem), qPrintable(choice.Problem));
        QVERIFY(!choice.Problem.contains(QLatin1Char('\n')));
    }
}

QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
