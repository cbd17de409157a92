/*
 * Checks the folder App::Path() reports: the executable's own by default, or a replacement given
 * to SetPathForTesting, less its trailing separator. The replacement is shared by the whole
 * process, so it has to be withdrawn after each test.
 */
#include "platform/App.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtTest>

using platform::App;

class TestApp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each data row too, even a failed one, where QCOMPARE returns before the reset in
    // the function body.
    void cleanup() { App::SetPathForTesting(QString()); }

    void path_isTheExecutablesFolder();
    void path_forTesting_data();
    void path_forTesting();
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

QTEST_GUILESS_MAIN(TestApp)
#include "tst_app.moc"
