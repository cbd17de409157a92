/*
 * Checks how the language number is read from and written to lang.dat, and what is left in the
 * folder afterwards. Each row gets an empty temporary folder, which init hands to App as the
 * program's folder and cleanup takes away. A row prepares the folder's contents, calls one of the
 * functions under test, and compares the outcome, often together with the file's bytes and the
 * list of entries, so that a stray temporary file shows up too. Where a read can fail, its error
 * is folded into the compared number as a negative.
 */
#include "platform/files/App.h"
#include "platform/RuntimeError.h"
#include "platform/testing/Unprivileged.h"
#include "startup/PreferenceFile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/FullDisk.h"
#include "platform/testing/RaisedError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Module1;
using platform::App;
using platform::RuntimeError;

using platform::testing::Bytes;
using platform::testing::Entries;
using platform::testing::Missing;
using platform::testing::Put;
using platform::testing::ValueOrError;

// QTest pairs a test slot with the slot of the same name ending in _data and runs it once per row,
// with init and cleanup around every run. A slot without such a partner runs once.
class TestPreferenceFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void path_data();
    void path();
    void lireLangue_data();
    void lireLangue();
    void lireLangue_directoryNamedLangDat();
    void lireLangue_pipeNamedLangDatIsUnreadable();
    void lireLangue_removesWhatAKilledWriteLeft_data();
    void lireLangue_removesWhatAKilledWriteLeft();
    void withoutDiskSpace_failsAndKeepsTheOldFile_data();
    void withoutDiskSpace_failsAndKeepsTheOldFile();
    void lireLangue_deniedByPermissions_data();
    void lireLangue_deniedByPermissions();
    void fichierExiste_data();
    void fichierExiste();
    void fichierExiste_noAccessToTheFolder();
    void ecrireLangue_data();
    void ecrireLangue();

private:
    // Built from m_dir, so it is valid only between init and cleanup. LireLangue is given no path
    // and finds the file through App, so both must point at the same folder; init sees to that.
    QString langDat() const { return m_dir->filePath(QStringLiteral("lang.dat")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPreferenceFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    App::SetPathForTesting(m_dir->path());
}

void TestPreferenceFile::cleanup()
{
    // App gives up the path before the folder is deleted, so it does not go on naming a folder
    // that is gone.
    App::SetPathForTesting(QString());
    m_dir.reset();
}

void TestPreferenceFile::path_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::newRow("ordinary folder") << "/opt/quillmark" << "/opt/quillmark/lang.dat";
    // The root already ends in a separator, and a second one must not be added: "//lang.dat" would
    // fail.
    QTest::newRow("root folder") << "/" << "/lang.dat";
}

void TestPreferenceFile::path()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    App::SetPathForTesting(folder);
    QCOMPARE(CheminFichierLangue(), path);
}

void TestPreferenceFile::lireLangue_data()
{
    QTest::addColumn<QByteArray>("bytes"); // Missing: no file
    // Values and errors share one int, so a negative number is understood by its row: -3 is the
    // value of a file holding "-3", while -13 is error 13.
    QTest::addColumn<int>("expected");     // value, or minus the error number
    QTest::addColumn<QByteArray>("after"); // the file once read

    const QByteArray zero(" 0 \r\n");
    // The one row in which reading writes: a missing file is created holding 0, and 0 is returned.
    // In the others `after` repeats `bytes`, since reading must leave even a bad file as it was.
    QTest::newRow("no file: created with 0") << Missing << 0 << zero;
    QTest::newRow("printed 0") << zero << 0 << zero;
    QTest::newRow("digit 0 alone") << QByteArray("0") << 0 << QByteArray("0");
    QTest::newRow("printed 1") << QByteArray(" 1 \r\n") << 1 << QByteArray(" 1 \r\n");
    QTest::newRow("digit 1 alone") << QByteArray("1") << 1 << QByteArray("1");
    QTest::newRow("1 after several blanks") << QByteArray("      1") << 1 << QByteArray("      1");
    QTest::newRow("printed 2") << QByteArray(" 2 \r\n") << 2 << QByteArray(" 2 \r\n");
    QTest::newRow("minus 3") << QByteArray("-3") << -3 << QByteArray("-3");
    QTest::newRow("minus 0") << QByteArray("-0\r\n") << 0 << QByteArray("-0\r\n");
    // Only the first line counts, whether CR LF, LF or CR ends it: " 1 \r 2 " gives 1, not 2 or
    // 12.
    QTest::newRow("several lines: the first counts") << QByteArray("1\r\n2\r\n") << 1 << QByteArray("1\r\n2\r\n");
    QTest::newRow("LF alone ends the line") << QByteArray("2\n1\n") << 2 << QByteArray("2\n1\n");
    QTest::newRow("CR alone ends the line") << QByteArray(" 1 \r 2 ") << 1 << QByteArray(" 1 \r 2 ");
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2; rounding halves up would turn
    // 2.5 into 3.
    QTest::newRow("1.5 rounds to 2") << QByteArray("1.5\r\n") << 2 << QByteArray("1.5\r\n");
    QTest::newRow("2.5 rounds to 2") << QByteArray("2.5\r\n") << 2 << QByteArray("2.5\r\n");
    // The two ends of the signed 16-bit range. One step further, 32768 and -32769 give error 6 in
    // the rows below.
    QTest::newRow("upper bound") << QByteArray("32767\r\n") << 32767 << QByteArray("32767\r\n");
    QTest::newRow("lower bound") << QByteArray("-32768\r\n") << -32768 << QByteArray("-32768\r\n");
    // 200,003 bytes with the only digit in the middle: a reader that cut lines at a short fixed
    // length would miss the 7.
    const QByteArray longLine = QByteArray(100000, ' ') + "7" + QByteArray(100000, ' ') + "\r\n";
    QTest::newRow("long blank line around 7") << longLine << 7 << longLine;

    // From here on reading fails: 62 when the file has no bytes at all, 13 when the first line
    // holds no number, 6 when the number does not fit. "\r\n1\r\n" gives 13, as the empty first
    // line is not skipped in favour of the 1 after it.
    QTest::newRow("0-byte file") << QByteArray("") << -62 << QByteArray("");
    QTest::newRow("empty first line") << QByteArray("\r\n1\r\n") << -13 << QByteArray("\r\n1\r\n");
    QTest::newRow("blank line") << QByteArray("   \r\n") << -13 << QByteArray("   \r\n");
    QTest::newRow("abc") << QByteArray("abc\r\n") << -13 << QByteArray("abc\r\n");
    // The length is passed because the array would otherwise end at the NUL, leaving " 1", which
    // reads as 1.
    QTest::newRow("NUL byte") << QByteArray(" 1\000 \r\n", 6) << -13 << QByteArray(" 1\000 \r\n", 6);
    QTest::newRow("UTF-8 byte order mark") << QByteArray("\xef\xbb\xbf 1 \r\n") << -13
                                           << QByteArray("\xef\xbb\xbf 1 \r\n");
    QTest::newRow("32768 overflows") << QByteArray("32768\r\n") << -6 << QByteArray("32768\r\n");
    QTest::newRow("-32769 overflows") << QByteArray("-32769\r\n") << -6 << QByteArray("-32769\r\n");
    const QByteArray longNumber = QByteArray(100000, '1') + "\r\n";
    QTest::newRow("long run of digits overflows") << longNumber << -6 << longNumber;
}

void TestPreferenceFile::lireLangue()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, expected);
    QFETCH(QByteArray, after);
    // Missing must compare unequal to an empty array, or the 0-byte row would put no file and get
    // the result of the first row.
    if (bytes != Missing)
        QVERIFY(Put(langDat(), bytes));
    QCOMPARE(ValueOrError(LireLangue), expected);
    QCOMPARE(Bytes(langDat()), after);
    // Whatever the outcome, nothing may remain beside lang.dat, not even after the row that
    // creates it.
    QCOMPARE(Entries(m_dir->path()), QStringList{"lang.dat"});
}

void TestPreferenceFile::lireLangue_directoryNamedLangDat()
{
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("lang.dat")));
    QCOMPARE(ValueOrError(LireLangue), -75);
    // The failed read must neither remove the folder nor put a file in its place.
    QVERIFY(QFileInfo(langDat()).isDir());
    QCOMPARE(Entries(m_dir->path()), QStringList{"lang.dat"});
}

void TestPreferenceFile::lireLangue_pipeNamedLangDatIsUnreadable()
{
    // Nobody writes into the pipe: a reader that waited for one would never return.
    QCOMPARE(::mkfifo(QFile::encodeName(langDat()).constData(), 0644), 0);
    QCOMPARE(ValueOrError(LireLangue), -75);
    QFileInfo after(langDat());
    // Still there and still no regular file, so the pipe was not replaced by a new lang.dat.
    QVERIFY(!after.isFile() && after.exists());
    QCOMPARE(Entries(m_dir->path()), QStringList{"lang.dat"});
}

// One row in five expects a removal: a regular file that nobody holds locked, in a folder only its
// owner can use. Each other row changes one of these conditions, and the entry must then stay.
void TestPreferenceFile::lireLangue_removesWhatAKilledWriteLeft_data()
{
    QTest::addColumn<QString>("beside"); // what bears a temporary's name beside lang.dat
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("removed");
    QTest::newRow("a killed write's temporary") << "file" << 0700 << true;
    QTest::newRow("a live write's temporary, locked") << "locked" << 0700 << false;
    QTest::newRow("a link of that name") << "link" << 0700 << false;
    QTest::newRow("a folder of that name") << "folder" << 0700 << false;
    QTest::newRow("a temporary in a folder open to all") << "file" << 0777 << false;
}

void TestPreferenceFile::lireLangue_removesWhatAKilledWriteLeft()
{
    QFETCH(QString, beside);
    QFETCH(int, folderMode);
    QFETCH(bool, removed);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("real.dat"));
    const QString name = QStringLiteral("lang.dat.write-Ab3xYz");
    const QString temporary = m_dir->filePath(name);
    QVERIFY(Put(langDat(), " 2 \r\n"));
    // Lies outside the folder, so that the link row can tell whether the link was followed: the
    // target must still hold " 1" at the end.
    QVERIFY(Put(target, " 1"));
    int held = -1;
    if (beside == QLatin1String("link")) {
        QVERIFY(QFile::link(target, temporary));
    } else if (beside == QLatin1String("folder")) {
        QVERIFY(QDir(m_dir->path()).mkdir(name));
    } else {
        QVERIFY(Put(temporary, " 1"));
        if (beside == QLatin1String("locked")) {
            // Held through a descriptor of its own, as a live writer holds its temporary.
            held = ::open(QFile::encodeName(temporary).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(held >= 0);
            // A flock belongs to the open file description, so it also stands against another open
            // of the file within this same process. It lasts until `held` is closed.
            QCOMPARE(::flock(held, LOCK_EX), 0);
        }
    }
    // Comes after the contents are in place. Unlike a mode given on creation, chmod's is not cut
    // down by the umask, so 0777 really opens the folder to all.
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), mode_t(folderMode)), 0);

    // The value is kept and compared later, because a failing QCOMPARE returns at once and would
    // leave the lock held and the folder's mode changed.
    const int value = ValueOrError(LireLangue);
    if (held >= 0)
        ::close(held);
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0700), 0);
    QCOMPARE(value, 2);
    QCOMPARE(Bytes(langDat()), QByteArray(" 2 \r\n"));
    QCOMPARE(Entries(m_dir->path()), removed ? QStringList{"lang.dat"} : (QStringList{"lang.dat", name}));
    QCOMPARE(Bytes(target), QByteArray(" 1"));
}

void TestPreferenceFile::withoutDiskSpace_failsAndKeepsTheOldFile_data()
{
    QTest::addColumn<QByteArray>("before"); // Missing: no file, the first start
    QTest::addColumn<bool>("remember");     // EcrireLangue with 2, otherwise LireLangue
    QTest::newRow("first start writes the initial 0") << Missing << false;
    QTest::newRow("remembering over 1") << QByteArray(" 1 \r\n") << true;
    QTest::newRow("remembering over 0") << QByteArray(" 0 \r\n") << true;
}

void TestPreferenceFile::withoutDiskSpace_failsAndKeepsTheOldFile()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, remember);
    if (before != Missing)
        QVERIFY(Put(langDat(), before));
    // The attempt runs in a child process, so the lack of space does not hinder the test itself.
    // It is judged by the error that comes back and by what the folder holds.
    const auto child = platform::testing::InChildWithoutFileSpace([&] {
        if (remember)
            EcrireLangue(langDat(), 2);
        else
            LireLangue();
    });
    QCOMPARE(child.number, int(RuntimeError::PathFileAccessError));
    // EFBIG is the error for a file growing past its size limit, where a full disk would give
    // ENOSPC.
    QCOMPARE(child.systemError, EFBIG);
    // Bytes gives Missing for a file that is not there, so this also covers the first start: no
    // empty or partial lang.dat may appear.
    QCOMPARE(Bytes(langDat()), before);
    QCOMPARE(Entries(m_dir->path()), before == Missing ? QStringList() : QStringList{"lang.dat"});
}

void TestPreferenceFile::lireLangue_deniedByPermissions_data()
{
    QTest::addColumn<QByteArray>("bytes"); // Missing: no file
    QTest::addColumn<bool>("fileUnreadable");
    QTest::addColumn<bool>("folderReadOnly");
    QTest::newRow("unreadable file is not overwritten") << QByteArray(" 1 \r\n") << true << false;
    QTest::newRow("no file, folder not writable") << Missing << false << true;
}

void TestPreferenceFile::lireLangue_deniedByPermissions()
{
    // Root is not held back by permission bits, so the denials below need an ordinary user. When
    // the helper returns true, this process has nothing more to do for the row.
    if (platform::testing::RanAgainUnprivileged())
        return;
    QFETCH(QByteArray, bytes);
    QFETCH(bool, fileUnreadable);
    QFETCH(bool, folderReadOnly);
    if (bytes != Missing)
        QVERIFY(Put(langDat(), bytes));
    // The owner can still write, so replacing the file with an initial 0 would be possible; the
    // comparison of bytes at the end would show it.
    if (fileUnreadable)
        QVERIFY(QFile::setPermissions(langDat(), QFile::WriteOwner));
    // The folder can be listed and entered but takes no new entry, so the initial file cannot be
    // created.
    if (folderReadOnly)
        QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));

    QCOMPARE(ValueOrError(LireLangue), -75);

    // The rights come back before Bytes reads the file and before cleanup deletes the folder, as
    // both need them.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (bytes != Missing)
        QVERIFY(QFile::setPermissions(langDat(), QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(Bytes(langDat()), bytes);
    QCOMPARE(Entries(m_dir->path()), bytes == Missing ? QStringList() : QStringList{"lang.dat"});
}

void TestPreferenceFile::fichierExiste_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    // Only a regular file counts, after links are followed: link.dat is found through its target,
    // while dangling.dat and a folder are not. Being hidden or read-only makes no difference.
    QTest::newRow("ordinary file") << "lang.dat" << true;
    QTest::newRow("read-only file") << "readonly.dat" << true;
    QTest::newRow("hidden file") << ".hidden.dat" << true;
    QTest::newRow("directory") << "folder" << false;
    QTest::newRow("missing file") << "missing.dat" << false;
    QTest::newRow("missing folder") << "nofolder/lang.dat" << false;
    QTest::newRow("file used as a folder") << "lang.dat/lang.dat" << false;
    QTest::newRow("directory given with a separator") << "folder/" << false;
    QTest::newRow("link to a file") << "link.dat" << true;
    QTest::newRow("link to nothing") << "dangling.dat" << false;
    // Cut at the NUL, the name would be lang.dat's.
    QTest::newRow("NUL in the name") << QStringLiteral("lang.dat") + QChar(0) + QStringLiteral("x") << false;
    QTest::newRow("empty path") << QString() << false;
}

void TestPreferenceFile::fichierExiste()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QVERIFY(Put(langDat(), " 1 \r\n"));
    QVERIFY(Put(m_dir->filePath(QStringLiteral("readonly.dat")), " 1 \r\n"));
    QVERIFY(QFile::setPermissions(m_dir->filePath(QStringLiteral("readonly.dat")), QFile::ReadOwner));
    QVERIFY(Put(m_dir->filePath(QStringLiteral(".hidden.dat")), " 1 \r\n"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    QVERIFY(QFile::link(langDat(), m_dir->filePath(QStringLiteral("link.dat"))));
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("missing.dat")), m_dir->filePath(QStringLiteral("dangling.dat"))));
    // An empty name goes in as it is; filePath would turn it into the folder's own path, and the
    // row would test a directory instead.
    QCOMPARE(FichierExiste(name.isEmpty() ? QString() : m_dir->filePath(name)), exists);
}

void TestPreferenceFile::fichierExiste_noAccessToTheFolder()
{
    if (platform::testing::RanAgainUnprivileged())
        return;
    const QString locked = m_dir->filePath(QStringLiteral("locked"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("locked")));
    QVERIFY(Put(locked + QStringLiteral("/lang.dat"), " 1 \r\n"));
    // With no rights on the folder, the file inside cannot be looked up and counts as absent
    // although it exists. The answer is kept until the rights are back, because a failing check
    // returns at once and the folder could then not be cleared away.
    QVERIFY(QFile::setPermissions(locked, {}));
    const bool found = FichierExiste(locked + QStringLiteral("/lang.dat"));
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(!found);
}

void TestPreferenceFile::ecrireLangue_data()
{
    QTest::addColumn<QByteArray>("before"); // Missing: no file
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("0 over a missing file") << Missing << 0 << QByteArray("\x20\x30\x20\x0d\x0a");
    QTest::newRow("1 over a missing file") << Missing << 1 << QByteArray(" 1 \r\n");
    // The old text is 29 bytes and the new one 5, so writing over the start without dropping the
    // rest would leave a tail behind.
    QTest::newRow("2 over a longer file") << QByteArray("a longer text\r\non two lines\r\n") << 2
                                          << QByteArray(" 2 \r\n");
    QTest::newRow("1 over 2") << QByteArray(" 2 \r\n") << 1 << QByteArray(" 1 \r\n");
}

void TestPreferenceFile::ecrireLangue()
{
    QFETCH(QByteArray, before);
    QFETCH(int, value);
    QFETCH(QByteArray, after);
    if (before != Missing)
        QVERIFY(Put(langDat(), before));
    // The path is passed in here, unlike for LireLangue, and the number is 16 bits wide; the rows'
    // 0, 1 and 2 survive the cast unchanged.
    EcrireLangue(langDat(), qint16(value));
    QCOMPARE(Bytes(langDat()), after);
    QCOMPARE(Entries(m_dir->path()), QStringList{"lang.dat"});
}

// No window is opened, so a core application is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestPreferenceFile)
#include "tst_preferencefile.moc"
