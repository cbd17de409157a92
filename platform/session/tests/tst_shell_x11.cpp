// What the desktop starts for a link gets the session bus the program was given, or
// none: not the address that keeps the program itself from autolaunching a bus, which
// would leave a mail program without one. Each row runs this binary again, started as
// the program starts, with a stand-in for xdg-open that records its environment.
#include "platform/session/Shell.h"
#include "platform/session/StartEnvironment.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QtTest>

#include <cstdio>

namespace {

// As main() does before the toolkit starts, then a link; prints the address it ran with.
int OpenAsTheProgram(int argc, char* argv[])
{
    platform::RefuseSessionBusAutolaunch();
    const QByteArray own = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    QGuiApplication app(argc, argv);
    if (!platform::ShellExecute(QUrl(QStringLiteral("mailto:someone@example.org"))))
        return 2;
    std::printf("%s\n", own.constData());
    return 0;
}

} // namespace

class TestShellX11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shellExecute_givesTheBusGiven_data();
    void shellExecute_givesTheBusGiven();
};

void TestShellX11::shellExecute_givesTheBusGiven_data()
{
    QTest::addColumn<QString>("given");  // DBUS_SESSION_BUS_ADDRESS; empty: unset
    QTest::addColumn<QString>("own");    // what the program itself runs with
    QTest::addColumn<QString>("opener"); // what the program the desktop starts sees; empty: unset
    QTest::newRow("no session bus") << QString() << QStringLiteral("disabled:") << QString();
    const QString bus = QStringLiteral("unix:path=/run/user/7731/bus");
    QTest::newRow("a session bus") << bus << bus << bus;
}

void TestShellX11::shellExecute_givesTheBusGiven()
{
    QFETCH(QString, given);
    QFETCH(QString, own);
    QFETCH(QString, opener);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString recorded = work.filePath(QStringLiteral("environment"));
    QFile xdgOpen(work.filePath(QStringLiteral("xdg-open")));
    QVERIFY(xdgOpen.open(QIODevice::WriteOnly));
    xdgOpen.write("#!/bin/sh\nenv > '" + QFile::encodeName(recorded) + ".part' && mv '" + QFile::encodeName(recorded)
                  + ".part' '" + QFile::encodeName(recorded) + "'\n");
    xdgOpen.close();
    QVERIFY(xdgOpen.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), work.path() + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), work.path());
    environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (!given.isEmpty())
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), given);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open")});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed(), own);

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recorded), 10000);
    QFile file(recorded);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString seen;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("DBUS_SESSION_BUS_ADDRESS="))
            seen = QString::fromLocal8Bit(line.mid(int(qstrlen("DBUS_SESSION_BUS_ADDRESS="))));
    QCOMPARE(seen, opener);
}

int main(int argc, char* argv[])
{
    if (argc == 2 && qstrcmp(argv[1], "--open") == 0)
        return OpenAsTheProgram(argc, argv);
    QCoreApplication app(argc, argv);
    TestShellX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_x11.moc"
