/*
 * Checks, against real files in a temporary folder, how InputFile splits bytes into lines and how
 * OutputFile writes a number and puts the result in place. The reading tests lay down bytes with
 * Put and open them, while the writing tests mostly go through Write and then inspect both the
 * file's bytes and the folder's entries, so that a stray file counts as a failure too. Failures
 * are compared as error numbers, which ErrorOf takes from the RuntimeError raised. Tests with a
 * matching _data method run once per row, with a new folder each time.
 */
#include "platform/RuntimeError.h"
#include "platform/SequentialFile.h"
#include "platform/testing/Unprivileged.h"
#include "platform/testing/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <sys/stat.h>

using platform::InputFile;
using platform::OutputFile;
using platform::RuntimeError;

using platform::testing::Bytes;
using platform::testing::Entries;
using platform::testing::Missing;
using platform::testing::Put;

namespace {

// The error number that `step` raises, 0 when it raises none.
template <typename Step>
int ErrorOf(Step step)
{
    try {
        step();
    } catch (const RuntimeError& e) {
        // Only RuntimeError is turned into a number; an exception of another type leaves this
        // helper and is not mistaken for 0.
        return e.Number();
    }
    return 0;
}

// Runs the whole sequence of open, print and close, so an error from whichever step raises it
// reaches the caller. Close belongs to the sequence: a file dropped without it is expected to
// leave the old contents in place.
void Write(const QString& path, qint16 value)
{
    OutputFile file(path);
    file.Print(value);
    file.Close();
}

} // namespace

class TestSequentialFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineInput_data();
    void lineInput();
    void openForInput_failures_data();
    void openForInput_failures();
    void openForInput_unreadableFile();

    void print_data();
    void print();
    void output_replacesAWholeLongerFile();
    void output_notClosed_leavesTheOldFileWhole_data();
    void output_notClosed_leavesTheOldFileWhole();
    void output_failures_data();
    void output_failures();
    void output_deniedByPermissions_data();
    void output_deniedByPermissions();
    void output_newFileIsReadableByOthers();
};

void TestSequentialFile::lineInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines"); // then InputPastEndOfFile

    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("no line break") << QByteArray(" 1 ") << QStringList{" 1 "};
    QTest::newRow("CR LF") << QByteArray(" 1 \r\n 2 \r\n") << QStringList{" 1 ", " 2 "};
    QTest::newRow("lone CR") << QByteArray("1\r2") << QStringList{"1", "2"};
    QTest::newRow("lone LF") << QByteArray("1\n2\n") << QStringList{"1", "2"};
    // The first CR ends "1"; the second pairs with the LF as a single break, which ends an empty
    // line. Two lines result, not three.
    QTest::newRow("CR CR LF") << QByteArray("1\r\r\n") << QStringList{"1", ""};
    QTest::newRow("line break alone") << QByteArray("\r\n") << QStringList{""};
    // The length 3 is given because a NUL would otherwise end the array after "1". The octal
    // escape takes three digits, so the final 2 is a character of its own.
    QTest::newRow("NUL kept") << QByteArray("1\0002", 3) << QStringList{QStringLiteral("1") + QChar(0) + "2"};
    QTest::newRow("bytes as Latin-1") << QByteArray("caf\xe9") << QStringList{QStringLiteral("caf\u00e9")};
    // 1 << 20 is 1,048,576 spaces, so a fixed-size line buffer would show up here.
    QTest::newRow("long line") << QByteArray(1 << 20, ' ') + "1\r\n"
                               << QStringList{QString(1 << 20, QLatin1Char(' ')) + "1"};
}

void TestSequentialFile::lineInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    QVERIFY(Put(path, bytes));

    InputFile file(path);
    for (const QString& line : lines)
        QCOMPARE(file.LineInput(), line);
    // A break at the very end opens no further line: "1\n2\n" gives two lines and then error 62.
    // For the empty file the first read already raises it.
    QCOMPARE(ErrorOf([&] { file.LineInput(); }), 62);
    file.Close();
}

void TestSequentialFile::openForInput_failures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("error");
    QTest::newRow("missing file") << "missing" << 53;
    QTest::newRow("missing folder") << "nofolder/lang.dat" << 76;
    QTest::newRow("a folder") << "folder" << 75;
}

void TestSequentialFile::openForInput_failures()
{
    QFETCH(QString, name);
    QFETCH(int, error);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // Nothing is read, so the error has to come from opening.
    QCOMPARE(ErrorOf([&] { InputFile file(dir.filePath(name)); }), error);
}

void TestSequentialFile::openForInput_unreadableFile()
{
    // A true result ends this run before anything is created. Root can read a file whatever its
    // permission bits, so the refusal expected below needs an ordinary user.
    if (platform::testing::RanAgainUnprivileged())
        return;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    QVERIFY(Put(path, " 1 \r\n"));
    QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    QCOMPARE(ErrorOf([&] { InputFile file(path); }), 75);
}

void TestSequentialFile::print_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("0") << 0 << QByteArray("\x20\x30\x20\x0d\x0a");
    QTest::newRow("1") << 1 << QByteArray(" 1 \r\n");
    QTest::newRow("2") << 2 << QByteArray(" 2 \r\n");
    // The minus sign takes the place of the leading space that zero and positive numbers get; the
    // trailing space stays.
    QTest::newRow("negative") << -3 << QByteArray("-3 \r\n");
    QTest::newRow("largest") << 32767 << QByteArray(" 32767 \r\n");
    QTest::newRow("smallest") << -32768 << QByteArray("-32768 \r\n");
}

void TestSequentialFile::print()
{
    QFETCH(int, value);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    // The rows stay within -32768 to 32767, so narrowing from the int column loses nothing.
    Write(path, qint16(value));
    QCOMPARE(Bytes(path), bytes);
    QCOMPARE(Entries(dir.path()), QStringList{"lang.dat"});
}

void TestSequentialFile::output_replacesAWholeLongerFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    QVERIFY(Put(path, "a much longer text\r\nover two lines\r\n"));
    // The new text is 5 bytes against 36 before; overwriting without truncation would leave the
    // old tail behind.
    Write(path, 2);
    QCOMPARE(Bytes(path), QByteArray(" 2 \r\n"));
    QCOMPARE(Entries(dir.path()), QStringList{"lang.dat"});
}

void TestSequentialFile::output_notClosed_leavesTheOldFileWhole_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("over an existing file") << true;
    QTest::newRow("no file before") << false;
}

void TestSequentialFile::output_notClosed_leavesTheOldFileWhole()
{
    QFETCH(bool, existing);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    if (existing)
        QVERIFY(Put(path, " 1 \r\n"));
    {
        OutputFile file(path);
        file.Print(2);
        // Dropped here, as when an error cuts the routine short.
    }
    // The inner scope has ended, so the destructor has already run. With no earlier file the
    // folder must be empty: neither a partial lang.dat nor a working file may remain.
    if (existing) {
        QCOMPARE(Bytes(path), QByteArray(" 1 \r\n"));
        QCOMPARE(Entries(dir.path()), QStringList{"lang.dat"});
    } else {
        QCOMPARE(Entries(dir.path()), QStringList());
    }
}

void TestSequentialFile::output_failures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("error");
    QTest::newRow("missing folder") << "nofolder/lang.dat" << 76;
    QTest::newRow("a folder of that name") << "lang.dat" << 75;
}

void TestSequentialFile::output_failures()
{
    QFETCH(QString, name);
    QFETCH(int, error);
    QTemporaryDir dir;
    // Made for both rows, so the entry check at the end holds for the missing folder as well.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lang.dat")));
    QCOMPARE(ErrorOf([&] { Write(dir.filePath(name), 1); }), error);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("lang.dat"))).isDir());
    QCOMPARE(Entries(dir.path()), QStringList{"lang.dat"});
}

void TestSequentialFile::output_deniedByPermissions_data()
{
    QTest::addColumn<bool>("readOnlyFile");
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<bool>("existing");
    // The folder is still writable here, so the file system would allow the file to be replaced by
    // a rename; the write must be refused all the same.
    QTest::newRow("read-only file") << true << false << true;
    QTest::newRow("folder not writable, file there") << false << true << true;
    QTest::newRow("folder not writable, no file") << false << true << false;
}

void TestSequentialFile::output_deniedByPermissions()
{
    if (platform::testing::RanAgainUnprivileged())
        return;
    QFETCH(bool, readOnlyFile);
    QFETCH(bool, readOnlyFolder);
    QFETCH(bool, existing);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("program"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("program")));
    const QString path = folder + QStringLiteral("/lang.dat");
    if (existing)
        QVERIFY(Put(path, " 1 \r\n"));
    if (readOnlyFile)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    // Done after Put, which could not create the file in a folder without write permission. Read
    // and execute stay so that the folder can still be listed and its file reached.
    if (readOnlyFolder)
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    QCOMPARE(ErrorOf([&] { Write(path, 2); }), 75);
    QCOMPARE(Entries(folder), existing ? QStringList{"lang.dat"} : QStringList());
    if (existing)
        QCOMPARE(Bytes(path), QByteArray(" 1 \r\n"));
    // Write permission comes back so that QTemporaryDir can delete the file inside the folder.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestSequentialFile::output_newFileIsReadableByOthers()
{
    // The file is a plain setting, not a secret: it gets the usual permissions.
    const mode_t previous = ::umask(022);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    // The mask is process-wide, so it is put back before the check, which returns early on
    // failure. Under 022 a usual creation mode of 0666 becomes 0644, which keeps the read bit for
    // others.
    Write(path, 0);
    ::umask(previous);
    QVERIFY(QFileInfo(path).permissions().testFlag(QFile::ReadOther));
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSequentialFile)
#include "tst_sequentialfile.moc"
