/*
 * Runs GetAttr on real paths in a temporary folder and checks the attribute number it returns or
 * the error number it raises. ValueOrError folds both outcomes into one int, an error showing as
 * its negative, so a single table column can state either. The table test builds the same small
 * fixture anew for each row. The case of a folder without access stands apart, because it needs a
 * process that permission bits can stop.
 */
#include "platform/files/FileAttributes.h"
#include "platform/RuntimeError.h"
#include "platform/testing/RaisedError.h"
#include "platform/testing/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using platform::GetAttr;
using platform::RuntimeError;
using platform::testing::ValueOrError;

namespace {

void MakeFile(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

class TestFileAttributes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void getAttr_data();
    void getAttr();
    void getAttr_noAccessToTheFolder();
};

void TestFileAttributes::getAttr_data()
{
    QTest::addColumn<QString>("name"); // relative to a folder holding the fixture
    QTest::addColumn<int>("expected"); // attributes, or minus the error number

    QTest::newRow("ordinary file") << "plain" << int(platform::vbNormal);
    QTest::newRow("folder") << "folder" << int(platform::vbDirectory);
    QTest::newRow("folder given with a separator") << "folder/" << int(platform::vbDirectory);
    QTest::newRow("missing file") << "missing" << -53;
    // A missing last name is 53, but a missing or unusable folder before it is 76.
    QTest::newRow("missing folder on the way") << "nofolder/lang.dat" << -76;
    QTest::newRow("file used as a folder") << "plain/lang.dat" << -76;
    QTest::newRow("empty path") << QString() << -53;
    // Cut short at the NUL, the path would name "pl", which does not exist, and give -53.
    QTest::newRow("NUL in the path") << QStringLiteral("pl") + QChar(0) + QStringLiteral("ain") << -75;
}

void TestFileAttributes::getAttr()
{
    QFETCH(QString, name);
    QFETCH(int, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MakeFile(dir.filePath(QStringLiteral("plain")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));

    // Joined to the folder, an empty name would give the folder's own path and so vbDirectory
    // instead of -53.
    const QString path = name.isEmpty() ? QString() : dir.path() + QLatin1Char('/') + name;
    QCOMPARE(ValueOrError([&] { return GetAttr(path); }), expected);
}

void TestFileAttributes::getAttr_noAccessToTheFolder()
{
    if (platform::testing::RanAgainUnprivileged())
        return;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString locked = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    MakeFile(locked + QStringLiteral("/lang.dat"));
    QVERIFY(QFile::setPermissions(locked, {}));
    QCOMPARE(ValueOrError([&] { return GetAttr(locked + QStringLiteral("/lang.dat")); }), -75);
    // Access is given back so that QTemporaryDir can empty and remove the folder.
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QTEST_GUILESS_MAIN(TestFileAttributes)
#include "tst_fileattributes.moc"
