#include "platform/files/App.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using platform::App;

class TestApp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { App::SetPathForTesting(QString()); }

    void path_isTheExecutablesFolder();
    void path_forTesting_data();
    void path_forTesting();
    void installed_data();
    void installed();
    void createUserFolder_data();
    void createUserFolder();
};

void TestApp::path_isTheExecutablesFolder()
{
    const QString path = App::Path();
    QCOMPARE(path, QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
    QVERIFY(!path.endsWith(QLatin1Char('/')));
}

void TestApp::path_forTesting_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain folder") << "/tmp/x" << "/tmp/x";
    QTest::newRow("trailing separator dropped") << "/tmp/x/" << "/tmp/x";
    QTest::newRow("root keeps its separator") << "/" << "/";
}

void TestApp::path_forTesting()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    const QString real = App::Path();
    App::SetPathForTesting(folder);
    QCOMPARE(App::Path(), path);
    App::SetPathForTesting(QString());
    QCOMPARE(App::Path(), real);
}

void TestApp::installed_data()
{
    QTest::addColumn<QString>("marker"); // created under the temporary folder; empty: none
    QTest::addColumn<bool>("installed");
    QTest::newRow("marker in the prefix") << "share/applications/x.desktop" << true;
    QTest::newRow("no marker: a portable copy") << "" << false;
    QTest::newRow("a folder where the marker should be") << "share/applications/x.desktop/" << false;
}

void TestApp::installed()
{
    QFETCH(QString, marker);
    QFETCH(bool, installed);
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    if (marker.endsWith(QLatin1Char('/')))
        QVERIFY(QDir(prefix.path()).mkpath(marker));
    else if (!marker.isEmpty()) {
        QVERIFY(QDir(prefix.path()).mkpath(QFileInfo(marker).path()));
        QFile file(prefix.filePath(marker));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    App::SetPathForTesting(prefix.filePath(QStringLiteral("bin")));
    QCOMPARE(App::Installed(QStringLiteral("../share/applications/x.desktop")), installed);
}

void TestApp::createUserFolder_data()
{
    QTest::addColumn<QString>("existing"); // a folder made first, mode 0755
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("created");
    QTest::addColumn<QStringList>("ownerOnly"); // the folders that must be 0700 afterwards
    QTest::newRow("every level missing") << "" << "home/.config/app" << true
                                         << QStringList{"home", "home/.config", "home/.config/app"};
    QTest::newRow("an existing level keeps its mode") << "home/.config" << "home/.config/app" << true
                                                      << QStringList{"home/.config/app"};
    QTest::newRow("already there") << "home/.config/app" << "home/.config/app" << true << QStringList();
    QTest::newRow("a file in the way") << "" << "file/app" << false << QStringList();
}

void TestApp::createUserFolder()
{
    QFETCH(QString, existing);
    QFETCH(QString, folder);
    QFETCH(bool, created);
    QFETCH(QStringList, ownerOnly);
    QTemporaryDir top;
    if (!existing.isEmpty()) {
        QVERIFY(QDir(top.path()).mkpath(existing));
        QVERIFY(::chmod(QFile::encodeName(top.filePath(existing)).constData(), 0755) == 0);
    }
    QFile file(top.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // A permissive umask must not widen the new folders.
    const mode_t umask = ::umask(0);
    const bool answer = App::CreateUserFolder(top.filePath(folder));
    ::umask(umask);
    QCOMPARE(answer, created);
    QCOMPARE(QFileInfo(top.filePath(folder)).isDir(), created);
    for (const QString& level : ownerOnly) {
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(top.filePath(level)).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
    }
    if (!existing.isEmpty() && !ownerOnly.contains(existing)) {
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(top.filePath(existing)).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0755));
    }
}

QTEST_GUILESS_MAIN(TestApp)
#include "tst_app.moc"
