/*
 * Exercises InputFile and OutputFile on a small settings file that holds one printed number. Each
 * test builds its own temporary folder, lets a write or an open run, turns a raised error into a
 * number or a number and errno pair, and then mostly checks the bytes as well as the folder's list
 * of names, so that a forgotten temporary shows up. Hooks placed before sync, rename, lock and
 * open calls inject errors or let a second writer act at an exact moment. Tests about permissions
 * run without root's rights, others need root and skip without it. Folders closed for a test are
 * opened again so that they can be removed.
 */
#include "platform/RuntimeError.h"
#include "platform/files/SequentialFile.h"
#include "platform/testing/Unprivileged.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/FullDisk.h"
#include "platform/testing/InterposedCalls.h"
#include "platform/testing/RaisedError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

using platform::InputFile;
using platform::OutputFile;
using platform::RuntimeError;

using platform::testing::Bytes;
using platform::testing::Entries;
using platform::testing::ErrorOf;
using platform::testing::FailureOf;
using platform::testing::Missing;
using platform::testing::Put;
using platform::testing::SetImmutable;
using platform::testing::SmallDisk;

namespace {

// A snapshot of who owns a file and what its mode is, taken before a write and compared after it.
struct Owner {
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    bool operator==(const Owner& o) const { return uid == o.uid && gid == o.gid && mode == o.mode; }
};

// Follows links, since it uses stat. The mask drops the file type bits, so a regular file's
// 0100644 is kept as 0644. If stat fails the result is 0:0 with mode 0.
Owner OwnerOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {status.st_uid, status.st_gid, mode_t(status.st_mode & 07777)};
}

// QCOMPARE finds this overload through Owner's namespace and prints a mismatch with it. It frees
// the text with delete[], which is why the copy comes from qstrdup. Root's file with mode 0640
// reads "0:0 0640".
char* toString(const Owner& o)
{
    return qstrdup(qPrintable(QStringLiteral("%1:%2 %3").arg(o.uid).arg(o.gid).arg(o.mode, 4, 8, QLatin1Char('0'))));
}

// Runs the full sequence of a write. An error from the constructor, Print or Close leaves as an
// exception, so callers wrap the whole call and need not know which step failed. Close is needed:
// an object dropped without it leaves the old file as it was.
void Write(const QString& path, qint16 value)
{
    OutputFile file(path);
    file.Print(value);
    file.Close();
}

} // namespace

// Qt Test runs a slot once for each row made by the slot of the same name with "_data" at the end,
// so the two names must stay in step.
class TestSequentialFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openForInput_failures_data();
    void openForInput_failures();
    void openForInput_unreadableFile();
    void openForInput_onlyRegularFilesAndNeverWaits_data();
    void openForInput_onlyRegularFilesAndNeverWaits();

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
    void output_closedFolder_writableFileRewrittenInPlace_data();
    void output_closedFolder_writableFileRewrittenInPlace();
    void output_keepsOwnerGroupAndMode_data();
    void output_keepsOwnerGroupAndMode();
    void output_readOnlyModeRefusedToEveryone();
    void output_systemFailuresKeepTheOldFile_data();
    void output_systemFailuresKeepTheOldFile();
    void output_syncOrRenameFails_keepsTheOldFileWhole_data();
    void output_syncOrRenameFails_keepsTheOldFileWhole();
    void output_removesLeftoversOfAnEarlierRun();
    void output_killedWhileWriting_wholeFileAndLeftoversGoNextTime();
    void output_twoInstances_theSweepSparesALiveWrite();
    void output_twoInstances_sweptBeforeItsLockTheWriteTriesAgain();
    void output_twoInstances_theSweepSparesAFileRenamedOverTheLeftover();
    void output_linkPutInPlaceBeforeTheRewriteInPlace_data();
    void output_linkPutInPlaceBeforeTheRewriteInPlace();
    void removeLeftovers_onlyInAFolderAWriteWouldTake_data();
    void removeLeftovers_onlyInAFolderAWriteWouldTake();
    void output_neverThroughALinkNorIntoAnOpenFolder_data();
    void output_neverThroughALinkNorIntoAnOpenFolder();
};

// A missing file in an existing folder must give another number than a missing folder, and a
// folder opened as a file gives a third.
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
    // Constructing the InputFile is enough to raise the error; no read is made.
    QCOMPARE(ErrorOf([&] { InputFile file(dir.filePath(name)); }), error);
}

void TestSequentialFile::openForInput_unreadableFile()
{
    // Root is not held back by permission bits, so the refusal can be seen only by an ordinary
    // user. When this returns true, the current run has nothing left to check.
    if (platform::testing::RanAgainUnprivileged())
        return;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    QVERIFY(Put(path, " 1 \r\n"));
    // Mode 0200: the owner may write but not read. The file exists, so the number expected is the
    // one for a refusal, 75, and not the 53 of a missing file.
    QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    QCOMPARE(ErrorOf([&] { InputFile file(path); }), 75);
}

// The first column belongs to the sign: a space for zero and positive numbers, a minus for
// negative ones. One space and CR LF follow the digits, so 1 becomes " 1 \r\n" and -3 becomes "-3
// \r\n". The last two rows are the limits of qint16, to which print() narrows the value.
void TestSequentialFile::print_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("bytes");
    // Written as hex to pin each byte: space, digit, space, CR, LF.
    QTest::newRow("0") << 0 << QByteArray("\x20\x30\x20\x0d\x0a");
    QTest::newRow("1") << 1 << QByteArray(" 1 \r\n");
    QTest::newRow("2") << 2 << QByteArray(" 2 \r\n");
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
    Write(path, qint16(value));
    QCOMPARE(Bytes(path), bytes);
    // The list of names must hold nothing else, so a temporary used during the write has to be
    // gone after Close.
    QCOMPARE(Entries(dir.path()), QStringList{"lang.dat"});
}

void TestSequentialFile::output_replacesAWholeLongerFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    // The old text has 36 bytes and the new one 5. An overwrite that did not cut the file would
    // leave 31 old bytes after the new line.
    QVERIFY(Put(path, "a much longer text\r\nover two lines\r\n"));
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

// Dropping an OutputFile must throw away what was printed. With no file before, the folder must
// end up empty, so neither the target nor a temporary may remain.
void TestSequentialFile::output_notClosed_leavesTheOldFileWhole()
{
    QFETCH(bool, existing);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    if (existing)
        QVERIFY(Put(path, " 1 \r\n"));
    {
        // The inner block ends the object's life before the checks, so they see what its
        // destructor leaves behind.
        OutputFile file(path);
        file.Print(2);
        // Dropped here, as when an error cuts the routine short.
    }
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

// Both rows run with a folder named lang.dat in place. The first row asks for a path under a
// folder that does not exist, the second for the folder's own name.
void TestSequentialFile::output_failures()
{
    QFETCH(QString, name);
    QFETCH(int, error);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lang.dat")));
    QCOMPARE(ErrorOf([&] { Write(dir.filePath(name), 1); }), error);
    // A failed write must not remove or replace the folder that has the file's name.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("lang.dat"))).isDir());
    QCOMPARE(Entries(dir.path()), QStringList{"lang.dat"});
}

void TestSequentialFile::output_deniedByPermissions_data()
{
    QTest::addColumn<bool>("readOnlyFile");
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<bool>("existing");
    // The folder would let a rename replace this file, because a rename needs rights on the folder
    // and not on the file it replaces. The refusal therefore has to come from the file's own mode.
    QTest::newRow("read-only file") << true << false << true;
    QTest::newRow("read-only file, folder not writable") << true << true << true;
    // With no file there is nothing to rewrite in place, and the folder takes no new one, so
    // neither way of writing is left.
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
    // Mode 0500 lets names be listed and reached but not added or removed. This has to come after
    // Put, which could not create the file in a closed folder.
    if (readOnlyFolder)
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    QCOMPARE(ErrorOf([&] { Write(path, 2); }), 75);
    QCOMPARE(Entries(folder), existing ? QStringList{"lang.dat"} : QStringList());
    if (existing)
        QCOMPARE(Bytes(path), QByteArray(" 1 \r\n"));
    // The folder gets its write right back so that QTemporaryDir can empty and remove it.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestSequentialFile::output_newFileIsReadableByOthers()
{
    // The file is a plain setting, not a secret: it gets the usual permissions.
    const mode_t previous = ::umask(022);
    // The mask 022 takes away write for group and others only, so a file made with 0666 would get
    // 0644. No check stands between the two umask calls, because a failing one would return with
    // the process's mask still changed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    Write(path, 0);
    ::umask(previous);
    QVERIFY(QFileInfo(path).permissions().testFlag(QFile::ReadOther));
}

// Input must refuse anything but a regular file at the open itself, and the refusal must come at
// once. A link is fine for reading as long as it leads to a regular file.
void TestSequentialFile::openForInput_onlyRegularFilesAndNeverWaits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error"); // 0: the file opens and its line reads 1
    QTest::newRow("named pipe without a writer") << "fifo" << 75;
    QTest::newRow("socket") << "socket" << 75;
    QTest::newRow("link to a device") << "device" << 75;
    QTest::newRow("link to a regular file") << "link" << 0;
}

void TestSequentialFile::openForInput_onlyRegularFilesAndNeverWaits()
{
    QFETCH(QString, kind);
    QFETCH(int, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    const QByteArray native = QFile::encodeName(path);
    // Stays -1 in the rows that make no socket, so that the close after the attempt is skipped for
    // them.
    int listener = -1;
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(native.constData(), 0644), 0);
    } else if (kind == QLatin1String("socket")) {
        listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // sun_path is a fixed array. The strict comparison leaves room for the ending zero, which
        // the zeroed address already holds, so a temporary path that is too long fails here and is
        // not cut short.
        QVERIFY(size_t(native.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        // Binding creates the socket's entry in the folder, which is the name InputFile is then
        // given.
        QCOMPARE(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    } else if (kind == QLatin1String("device")) {
        // /dev/zero never ends and never yields a line end, so reading a line from it would not
        // finish; the refusal has to come before the read.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else {
        QVERIFY(Put(dir.filePath(QStringLiteral("real.dat")), " 1 \r\n"));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("real.dat")), path));
    }
    // A blocking open of the pipe would hang here, and the test with it.
    const auto failure = FailureOf([&] {
        InputFile file(path);
        QString line;
        // The characters arrive one by one without the line end: from " 1 \r\n" the text gathered
        // is " 1 ".
        file.LineInput([&line](QChar c) {
            line += c;
            return true;
        });
        // A mismatch returns from the lambda only, but Qt Test has recorded it by then and the
        // test still fails.
        QCOMPARE(line, QStringLiteral(" 1 "));
    });
    if (listener >= 0)
        ::close(listener);
    QCOMPARE(failure.first, error);
    // A refusal must also carry an errno, even where the open call itself might have succeeded, as
    // with the device.
    if (error)
        QVERIFY(failure.second != 0);
}

// The new line has 5 bytes. Old texts of 36, 1 and 0 bytes make the rewrite in place cut the file,
// make it grow and fill it from nothing.
void TestSequentialFile::output_closedFolder_writableFileRewrittenInPlace_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("longer old text") << QByteArray("a much longer text\r\nover two lines\r\n");
    QTest::newRow("shorter old text") << QByteArray("1");
    QTest::newRow("empty old file") << QByteArray();
}

void TestSequentialFile::output_closedFolder_writableFileRewrittenInPlace()
{
    if (platform::testing::RanAgainUnprivileged())
        return;
    QFETCH(QByteArray, before);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("program"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("program")));
    const QString path = folder + QStringLiteral("/lang.dat");
    QVERIFY(Put(path, before));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                            | QFile::ReadOther | QFile::WriteOther));
    // Taken after the mode is set and before the folder is closed. A rewrite in place keeps the
    // same file, so owner, group and mode must come out equal.
    const Owner owner = OwnerOf(path);
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    // The folder takes no temporary, so the write has to go into the existing file, which its mode
    // allows.
    Write(path, 2);
    QCOMPARE(Bytes(path), QByteArray(" 2 \r\n"));
    QCOMPARE(OwnerOf(path), owner);
    QCOMPARE(Entries(folder), QStringList{"lang.dat"});
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestSequentialFile::output_keepsOwnerGroupAndMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherUser"); // owned by nobody/nogroup, rewritten by root
    QTest::newRow("0600") << 0600 << false;
    QTest::newRow("0640") << 0640 << false;
    QTest::newRow("0604") << 0604 << false;
    QTest::newRow("0666") << 0666 << false;
    QTest::newRow("another user's 0644") << 0644 << true;
    QTest::newRow("another user's 0600") << 0600 << true;
    // The owner may only read here and the group may write. The write must still go through and
    // keep 0464, whereas a file with 0444, which nobody may write, is refused.
    QTest::newRow("group-writable only") << 0464 << true;
}

void TestSequentialFile::output_keepsOwnerGroupAndMode()
{
    QFETCH(int, mode);
    QFETCH(bool, otherUser);
    if (otherUser && !platform::testing::Privileged())
        QSKIP("only root can give a file to another user");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    QVERIFY(Put(path, " 1 \r\n"));
    const QByteArray native = QFile::encodeName(path);
    if (otherUser)
        QCOMPARE(::chown(native.constData(), platform::testing::NobodyId, platform::testing::NobodyId), 0);
    // chmod sets the mode exactly, which a mode given at creation would not: under a mask of 022,
    // 0666 would become 0644.
    QCOMPARE(::chmod(native.constData(), mode_t(mode)), 0);
    const Owner owner = OwnerOf(path);

    Write(path, 2);
    QCOMPARE(Bytes(path), QByteArray(" 2 \r\n"));
    // A new file renamed over the old one starts with the writer's ids and its own mode, so they
    // match only if the write carried them over or kept the old file.
    QCOMPARE(OwnerOf(path), owner);
    QCOMPARE(Entries(dir.path()), QStringList{"lang.dat"});
}

void TestSequentialFile::output_readOnlyModeRefusedToEveryone()
{
    // Run as whoever runs the suite: root too must be refused.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    QVERIFY(Put(path, " 1 \r\n"));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    // The kernel would let root open this file for writing, so EACCES has to come from a look at
    // the mode bits and not from a failed open.
    QCOMPARE(FailureOf([&] { Write(path, 2); }), qMakePair(75, EACCES));
    QCOMPARE(Bytes(path), QByteArray(" 1 \r\n"));
    QCOMPARE(OwnerOf(path).mode, mode_t(0444));
    QCOMPARE(Entries(dir.path()), QStringList{"lang.dat"});
}

// Each cause is tried with and without an old file. The value in "before" is also what Bytes must
// return afterwards, so Missing there means that the failed write created nothing.
void TestSequentialFile::output_systemFailuresKeepTheOldFile_data()
{
    QTest::addColumn<QString>("disk"); // "limit": file-size limit 0; "full", "read-only": a small tmpfs
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("systemError");
    QTest::newRow("file-size limit, old file") << "limit" << QByteArray(" 1 \r\n") << EFBIG;
    QTest::newRow("file-size limit, no file") << "limit" << Missing << EFBIG;
    QTest::newRow("full disk, old file") << "full" << QByteArray(" 1 \r\n") << ENOSPC;
    QTest::newRow("full disk, no file") << "full" << Missing << ENOSPC;
    QTest::newRow("read-only file system, old file") << "read-only" << QByteArray(" 1 \r\n") << EROFS;
    QTest::newRow("read-only file system, no file") << "read-only" << Missing << EROFS;
}

void TestSequentialFile::output_systemFailuresKeepTheOldFile()
{
    QFETCH(QString, disk);
    QFETCH(QByteArray, before);
    QFETCH(int, systemError);
    QTemporaryDir scratch;
    // Made only in the rows that need a mounted disk, so the file-size rows can run without root.
    std::optional<SmallDisk> small;
    QString folder = scratch.path();
    if (disk != QLatin1String("limit")) {
        if (!platform::testing::Privileged())
            QSKIP("mounting a small file system needs root");
        small.emplace();
        QVERIFY2(small->Ready(), "cannot mount a tmpfs");
        folder = small->Path();
    }
    const QString path = folder + QStringLiteral("/lang.dat");
    // The old file has to be there before the disk is filled or made read-only; afterwards it
    // could not be written.
    if (before != Missing)
        QVERIFY(Put(path, before));
    QStringList entries = Entries(folder);
    if (disk == QLatin1String("full")) {
        QVERIFY(small->Fill());
        // Listed again because filling the disk may add names of its own, which the comparison at
        // the end has to expect.
        entries = Entries(folder);
    } else if (disk == QLatin1String("read-only")) {
        QVERIFY(small->MakeReadOnly());
    }

    QPair<int, int> failure;
    if (disk == QLatin1String("limit")) {
        // The write runs in a child process so that the limit does not touch the test process,
        // which goes on creating files and writing its log.
        const auto child = platform::testing::InChildWithoutFileSpace([&] { Write(path, 2); });
        failure = {child.number, child.systemError};
    } else {
        failure = FailureOf([&] { Write(path, 2); });
    }
    QCOMPARE(failure, qMakePair(75, systemError));
    QCOMPARE(Bytes(path), before);
    // The names must be the same as before the attempt, so a temporary made before the error has
    // to be removed even on a full disk.
    QCOMPARE(Entries(folder), entries);
}

void TestSequentialFile::output_syncOrRenameFails_keepsTheOldFileWhole_data()
{
    QTest::addColumn<QString>("step");     // "sync": the file's sync fails; "immutable", "folder": see below
    QTest::addColumn<QByteArray>("before"); // Missing: no file
    QTest::addColumn<bool>("closedFolder"); // a folder that takes no new file: the file is rewritten in place
    QTest::addColumn<int>("systemError");
    QTest::newRow("sync fails, old file") << "sync" << QByteArray(" 1 \r\n") << false << EIO;
    QTest::newRow("sync fails, no file") << "sync" << Missing << false << EIO;
    // The hardest case for keeping the old text: the 5 new bytes go straight into a file of 19
    // bytes. When the sync fails, all 19 must be back, although there is no temporary to drop
    // instead.
    QTest::newRow("sync fails, rewritten in place") << "sync" << QByteArray("a longer old text\r\n") << true << EIO;
    // Real refusals of the rename, made between the write and the rename.
    QTest::newRow("rename over a file made immutable") << "immutable" << QByteArray(" 1 \r\n") << false << EPERM;
    // The folder does not exist when the write begins, so the checks made at the start pass and
    // the rename itself is what fails.
    QTest::newRow("rename onto a folder put in the way") << "folder" << Missing << false << EISDIR;
}

void TestSequentialFile::output_syncOrRenameFails_keepsTheOldFileWhole()
{
    QFETCH(QString, step);
    QFETCH(QByteArray, before);
    QFETCH(bool, closedFolder);
    QFETCH(int, systemError);
    // The order of the operands matters: the rerun is asked for only in the row with the closed
    // folder, while the immutable row needs root and must stay in this process.
    if (closedFolder && platform::testing::RanAgainUnprivileged())
        return;
    if (step == QLatin1String("immutable") && !platform::testing::Privileged())
        QSKIP("only root may make a file immutable");
    using platform::testing::ScopedHook;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("program"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("program")));
    const QString path = folder + QStringLiteral("/lang.dat");
    if (before != Missing)
        QVERIFY(Put(path, before));
    if (closedFolder) {
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }

    // The counters show that the hooks were reached, so that a failure from some earlier step
    // cannot pass for the one under test.
    int syncs = 0;
    int renames = 0;
    // What a hook returns becomes the errno of the call; 0 lets the call go on. In the sync rows
    // each sync of the write fails, including one made while putting the old text back.
    ScopedHook<int(int)> sync(platform::testing::BeforeSync, [&](int) {
        ++syncs;
        return step == QLatin1String("sync") ? EIO : 0;
    });
    ScopedHook<int(const char*, const char*)> rename(platform::testing::BeforeRename, [&](const char*, const char*) {
        ++renames;
        // ENOTSUP reports that the preparation itself failed. It differs from the EPERM and EISDIR
        // the rows expect, so the comparison below fails instead of passing by chance.
        if (step == QLatin1String("immutable"))
            return SetImmutable(path, true) ? 0 : ENOTSUP;
        // The inner folder makes lang.dat a folder that is not empty; finding "inside" afterwards
        // shows that the write left it alone.
        if (step == QLatin1String("folder"))
            return QDir(folder).mkpath(QStringLiteral("lang.dat/inside")) ? 0 : ENOTSUP;
        return 0;
    });
    const QPair<int, int> failure = FailureOf([&] { Write(path, 2); });
    // An immutable file can be neither changed nor removed, even by root, so the flag goes before
    // any check that could return early and leave the temporary folder undeletable.
    if (step == QLatin1String("immutable"))
        QVERIFY(SetImmutable(path, false));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QCOMPARE(failure, qMakePair(75, systemError));
    QVERIFY(syncs > 0);
    // After a failed sync no rename may be tried, since it would put a file of unknown state over
    // the good one. In the other rows the rename must have been reached.
    QCOMPARE(renames > 0, step != QLatin1String("sync"));
    if (step == QLatin1String("folder")) {
        QCOMPARE(Entries(folder + QStringLiteral("/lang.dat")), QStringList{"inside"});
    } else {
        if (closedFolder)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(Bytes(path), before);
    }
    // Read the condition as (no old file and not the "folder" row): then nothing may remain. In
    // the "folder" row, lang.dat is the folder the hook made.
    QCOMPARE(Entries(folder), before == Missing && step != QLatin1String("folder") ? QStringList()
                                                                                    : QStringList{"lang.dat"});
}

void TestSequentialFile::output_removesLeftoversOfAnEarlierRun()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    QVERIFY(Put(path, " 1 \r\n"));
    // Ours: the file's name, ".write-" and six letters or digits. Nothing else goes.
    for (const char* name : {"lang.dat.write-Ab3xYz", "lang.dat.write-000000"})
        QVERIFY(Put(dir.filePath(QString::fromLatin1(name)), " 2"));
    // Near misses of the pattern: four letters, seven characters, another file's name in front,
    // and six characters of which one is a dot.
    const QStringList kept{"lang.dat.write-keep", "lang.dat.write-Ab3xYz7", "other.dat.write-Ab3xYz",
                           "lang.dat.write-Ab.xYz"};
    for (const QString& name : kept)
        QVERIFY(Put(dir.filePath(name), "user's"));
    // "folder" has six letters, so this name fits the pattern completely; it must stay because it
    // is a folder and not a file.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lang.dat.write-folder")));

    Write(path, 2);
    QCOMPARE(Bytes(path), QByteArray(" 2 \r\n"));
    QStringList expected = kept;
    expected << "lang.dat" << "lang.dat.write-folder";
    // Entries is compared in sorted order, and the two names just added stand at the end.
    expected.sort();
    QCOMPARE(Entries(dir.path()), expected);
}

void TestSequentialFile::output_killedWhileWriting_wholeFileAndLeftoversGoNextTime()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    Write(path, 1);
    // Whatever the moment of the kill, the file must hold one of these in full: never empty, cut
    // short or mixed.
    const QList<QByteArray> whole{" 1 \r\n", " 2 \r\n"};
    // The wait before the kill grows from 500 to 500 + 300 * 39 = 12200 microseconds, so that the
    // rounds hit different points of the write.
    for (int round = 0; round < 40; ++round) {
        // Flushed before the fork so that the child does not inherit unwritten log text and print
        // it a second time.
        std::fflush(nullptr);
        const pid_t writer = ::fork();
        QVERIFY(writer >= 0);
        if (writer == 0) {
            // Values 1 and 2 take turns, so neighbouring writes differ. The loop ends only through
            // the kill or, if a write raises an error, through _exit, which keeps the child out of
            // the rest of the test run.
            for (int i = 0;; ++i) {
                try {
                    Write(path, qint16(1 + i % 2));
                } catch (...) {
                    ::_exit(1);
                }
            }
        }
        ::usleep(useconds_t(500 + 300 * round));
        ::kill(writer, SIGKILL);
        // The child must be reaped before the file is read; until then it might still be writing.
        int status = 0;
        ::waitpid(writer, &status, 0);
        QVERIFY2(whole.contains(Bytes(path)), qPrintable(QString::fromLatin1(Bytes(path).toHex())));
    }
    // Whatever the kills left beside it goes with the next write.
    Write(path, 2);
    QCOMPARE(Bytes(path), QByteArray(" 2 \r\n"));
    QCOMPARE(Entries(dir.path()), QStringList{"lang.dat"});
}

void TestSequentialFile::output_twoInstances_theSweepSparesALiveWrite()
{
    // A slow instance is held in its sync until the other one has written, swept and
    // said so; its own write must still land, and nothing be left behind.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    QVERIFY(Put(path, " 1 \r\n"));
    // "ready" carries the child's report that it has reached its sync, "go" the parent's
    // permission to continue.
    int ready[2];
    int go[2];
    QCOMPARE(::pipe(ready), 0);
    QCOMPARE(::pipe(go), 0);
    std::fflush(nullptr);
    const pid_t slow = ::fork();
    QVERIFY(slow >= 0);
    if (slow == 0) {
        bool held = false;
        // Set directly and never reset: the hook lives in the child's copy of memory, and the
        // child ends with _exit.
        platform::testing::BeforeSync = [&](int) {
            // Only the first sync waits. The parent sends a single byte, so a wait at a second
            // sync would never end.
            if (!held) {
                held = true;
                char c = 'r';
                if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1)
                    return EIO;
            }
            return 0;
        };
        // The outcome travels in the exit status: 0 for success, otherwise 100 plus the errno, so
        // EIO, which is 5 on Linux, arrives as 105. The message below takes the 100 off again.
        const QPair<int, int> failure = FailureOf([&] { Write(path, 2); });
        ::_exit(failure.first == 0 ? 0 : 100 + failure.second);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char c = 0;
    // The parent has closed its own writing end, so if the child dies before reporting, this read
    // returns 0 instead of waiting for ever.
    const bool slowIsWriting = ::read(ready[0], &c, 1) == 1;
    QStringList during;
    // A pair no write returns, so a second write that never ran cannot be taken for a successful
    // one.
    QPair<int, int> quick{-1, -1};
    if (slowIsWriting) {
        during = Entries(dir.path());
        // This write sweeps the folder while the slow one's temporary lies there under a fitting
        // name. Only the lock held on it tells it from a leftover.
        quick = FailureOf([&] { Write(path, 1); });
    }
    c = 'g';
    const bool released = slowIsWriting && ::write(go[1], &c, 1) == 1;
    ::close(go[1]);
    ::close(ready[0]);
    int status = 0;
    ::waitpid(slow, &status, 0);
    // The checks wait until the child has been released and reaped; an earlier failure would
    // return and leave it blocked in its hook.
    QVERIFY(slowIsWriting && released);
    QCOMPARE(during.size(), 2); // lang.dat and the slow one's temporary
    QCOMPARE(quick, qMakePair(0, 0));
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0,
             qPrintable(QStringLiteral("the slow write failed with errno %1").arg(WEXITSTATUS(status) - 100)));
    // The slow write renames last, so its 2 replaces the 1 written in between.
    QCOMPARE(Bytes(path), QByteArray(" 2 \r\n"));
    QCOMPARE(Entries(dir.path()), QStringList{"lang.dat"});
}

void TestSequentialFile::output_twoInstances_sweptBeforeItsLockTheWriteTriesAgain()
{
    // Another instance writes, and sweeps, between the making of this write's temporary
    // and its lock on it: the temporary is gone, so the write starts over with a new one.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    QVERIFY(Put(path, " 1 \r\n"));
    bool interleaved = false;
    QPair<int, int> other{-1, -1};
    platform::testing::ScopedHook<int(int, int)> lock(platform::testing::BeforeLock, [&](int, int operation) {
        // A plain LOCK_EX is the writer locking its own temporary; the sweep's attempt adds
        // LOCK_NB. The flag is set before the nested write because that write passes through this
        // same hook and would otherwise nest without end.
        if (!interleaved && operation == LOCK_EX) {
            interleaved = true;
            // One process can play both instances, since flock belongs to the open file and not to
            // the process. The outer temporary has no lock yet, so the nested sweep takes it for a
            // leftover.
            other = FailureOf([&] { Write(path, 1); });
        }
        return 0;
    });
    const QPair<int, int> failure = FailureOf([&] { Write(path, 2); });
    QVERIFY(interleaved);
    QCOMPARE(other, qMakePair(0, 0));
    QCOMPARE(failure, qMakePair(0, 0));
    // The outer write finishes last, after its second try, so 2 must win over the nested 1.
    QCOMPARE(Bytes(path), QByteArray(" 2 \r\n"));
    QCOMPARE(Entries(dir.path()), QStringList{"lang.dat"});
}

void TestSequentialFile::output_twoInstances_theSweepSparesAFileRenamedOverTheLeftover()
{
    // Between the sweep's open of a leftover and its unlink, another instance renames its
    // own locked file over the leftover's name: the name now holds a file the sweep never
    // checked, and that one must stay.
    using platform::testing::ScopedHook;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    const QString leftover = dir.filePath(QStringLiteral("lang.dat.write-Ab3xYz"));
    const QString other = dir.filePath(QStringLiteral("other"));
    QVERIFY(Put(path, " 1 \r\n"));
    QVERIFY(Put(leftover, " 2"));
    QVERIFY(Put(other, "the other instance's"));
    // Held through a descriptor of its own, as the other instance holds its file.
    const int held = ::open(QFile::encodeName(other).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(held >= 0);
    // The lock belongs to the opened file and not to its name, so it stays in force when the file
    // is renamed below.
    QCOMPARE(::flock(held, LOCK_EX), 0);
    bool renamed = false;
    QPair<int, int> failure;
    {
        ScopedHook<int(int, int)> lock(platform::testing::BeforeLock, [&](int, int operation) {
            // The sweep opens the leftover first and then tries this lock, so the rename falls
            // between the two. The lock then succeeds on the old file, which has lost its name,
            // and therefore says nothing about the file that has the name now.
            if (!renamed && operation == (LOCK_EX | LOCK_NB))
                renamed = ::rename(QFile::encodeName(other).constData(), QFile::encodeName(leftover).constData()) == 0;
            return 0;
        });
        failure = FailureOf([&] { Write(path, 2); });
    }
    ::close(held);
    QVERIFY(renamed);
    QCOMPARE(failure, qMakePair(0, 0));
    QCOMPARE(Bytes(path), QByteArray(" 2 \r\n"));
    // The content shows which file survived: " 2" would be the old leftover, this text is the file
    // renamed over it.
    QCOMPARE(Bytes(leftover), QByteArray("the other instance's"));
    QCOMPARE(Entries(dir.path()), (QStringList{"lang.dat", "lang.dat.write-Ab3xYz"}));
}

void TestSequentialFile::output_linkPutInPlaceBeforeTheRewriteInPlace_data()
{
    // The two ways a write ends up rewriting the file in place.
    QTest::addColumn<bool>("foreignFile"); // another user's file, rewritten by nobody; else a folder that takes no new file
    QTest::newRow("folder that takes no new file") << false;
    QTest::newRow("another user's file") << true;
}

void TestSequentialFile::output_linkPutInPlaceBeforeTheRewriteInPlace()
{
    // The file is checked, then opened to be rewritten; a link put in its place between the
    // two must not be written through.
    QFETCH(bool, foreignFile);
    using platform::testing::NobodyId;
    using platform::testing::ScopedHook;
    // The two rows need opposite rights: giving files away takes root, while a closed folder holds
    // back only an ordinary user.
    if (foreignFile && !platform::testing::Privileged())
        QSKIP("only root can give a file to another user");
    if (!foreignFile && platform::testing::RanAgainUnprivileged())
        return;
    QTemporaryDir top;
    // QTemporaryDir creates its folder for the owner alone. The writer running as nobody has to
    // pass through it to reach the file.
    QCOMPARE(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
    const QString folder = top.filePath(QStringLiteral("program"));
    const QString path = folder + QStringLiteral("/lang.dat");
    const QString target = top.filePath(QStringLiteral("real.dat"));
    const QByteArray nativeFolder = QFile::encodeName(folder);
    QVERIFY(QDir(top.path()).mkdir(QStringLiteral("program")));
    QVERIFY(Put(path, " 1 \r\n"));
    QVERIFY(Put(target, "the link's target"));
    // Sets the rights that force a rewrite in place. It is called again later, because a file made
    // anew starts with the default owner and mode.
    const auto prepare = [&] {
        if (!foreignFile)
            return ::chmod(QFile::encodeName(path).constData(), 0600) == 0 && ::chmod(nativeFolder.constData(), 0500) == 0;
        // nobody writes in a folder of its own a file of uid 4242's that all may write.
        return ::chown(nativeFolder.constData(), NobodyId, NobodyId) == 0
            && ::chown(QFile::encodeName(target).constData(), NobodyId, NobodyId) == 0
            && ::chown(QFile::encodeName(path).constData(), platform::testing::SomeoneId, platform::testing::SomeoneId) == 0
            && ::chmod(QFile::encodeName(path).constData(), 0666) == 0;
    };
    QVERIFY(prepare());
    // Brings both ways of running to the same pair. For another user's file the write runs in a
    // child as nobody; a negative number then means that the child gave no result, and the reason
    // is logged.
    const auto write = [&]() -> QPair<int, int> {
        if (!foreignFile)
            return FailureOf([&] { Write(path, 2); });
        QString why;
        const platform::testing::ChildError child = platform::testing::FailureAs(NobodyId, [&] { Write(path, 2); }, &why);
        if (child.number < 0)
            qWarning("%s", qPrintable(why));
        return {child.number, child.systemError};
    };
    // Puts the link in place, through the folder opened for the moment when it takes no new file.
    const auto swap = [&] {
        const QByteArray link = nativeFolder + "/swap";
        const bool opened = foreignFile || ::chmod(nativeFolder.constData(), 0700) == 0;
        const bool swapped = opened && ::symlink(QFile::encodeName(target).constData(), link.constData()) == 0
            && ::rename(link.constData(), QFile::encodeName(path).constData()) == 0;
        // The chmod stands before "swapped" so that the folder is closed again even when the swap
        // failed.
        return (foreignFile || ::chmod(nativeFolder.constData(), 0500) == 0) && swapped;
    };

    int swaps = 0;
    QPair<int, int> failure;
    {
        ScopedHook<int(int, const char*, int)> open(
            platform::testing::BeforeOpenAt, [&](int, const char* name, int flags) {
                // Picks the open that precedes the rewrite: it uses the file's own name and does
                // not create. Temporaries have other names, and opens of folders do not match
                // either.
                if (qstrcmp(name, "lang.dat") != 0 || (flags & O_CREAT) != 0)
                    return 0;
                ++swaps;
                // Swaps at the first matching open only. A failed swap is reported as ENOTSUP,
                // which cannot be mistaken for the expected ELOOP.
                return swaps == 1 && !swap() ? ENOTSUP : 0;
            });
        failure = write();
    }
    // As nobody, the hook ran in the child: the link tells that it did.
    QVERIFY(QFileInfo(path).isSymLink());
    QVERIFY(foreignFile || swaps > 0);
    // ELOOP is what an open with O_NOFOLLOW gives when the last part of the path is a link.
    QCOMPARE(failure, qMakePair(75, ELOOP));
    QCOMPARE(Bytes(target), QByteArray("the link's target"));
    QCOMPARE(Entries(folder), QStringList{"lang.dat"});

    // Once the file is a file again, the next write goes through.
    QCOMPARE(::chmod(nativeFolder.constData(), 0700), 0);
    QVERIFY(QFile::remove(path));
    QVERIFY(Put(path, " 1 \r\n"));
    // The new file belongs to whoever runs the suite, so owner and modes are set again to take the
    // same way of writing as before, now without the hook.
    QVERIFY(prepare());
    QCOMPARE(write(), qMakePair(0, 0));
    QCOMPARE(::chmod(nativeFolder.constData(), 0700), 0);
    QCOMPARE(Bytes(path), QByteArray(" 2 \r\n"));
    QCOMPARE(Bytes(target), QByteArray("the link's target"));
    QCOMPARE(Entries(folder), QStringList{"lang.dat"});
}

// The sweep must touch only folders in which a write would be accepted. The sticky bit makes the
// difference between 1777 and 0777: with it, users cannot rename or remove each other's entries.
void TestSequentialFile::removeLeftovers_onlyInAFolderAWriteWouldTake_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("removed");
    QTest::newRow("the user's own folder") << "own" << true;
    QTest::newRow("open folder with the sticky bit (1777)") << "1777" << true;
    QTest::newRow("folder open to all (0777)") << "0777" << false;
    QTest::newRow("group-writable folder (0770)") << "0770" << false;
    QTest::newRow("another user's folder") << "foreign" << false;
    QTest::newRow("folder reached through a link") << "link" << false;
}

void TestSequentialFile::removeLeftovers_onlyInAFolderAWriteWouldTake()
{
    QFETCH(QString, folder);
    QFETCH(bool, removed);
    if (folder == QLatin1String("foreign") && !platform::testing::Privileged())
        QSKIP("only root can give a folder to another user");
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkdir(QStringLiteral("program")));
    const QString program = top.filePath(QStringLiteral("program"));
    QVERIFY(Put(program + QStringLiteral("/lang.dat"), " 1 \r\n"));
    QVERIFY(Put(program + QStringLiteral("/lang.dat.write-Ab3xYz"), " 2"));
    const QByteArray native = QFile::encodeName(program);
    QString path = program + QStringLiteral("/lang.dat");
    if (folder == QLatin1String("link")) {
        QVERIFY(QFile::link(program, top.filePath(QStringLiteral("via"))));
        // The folder behind the link is the user's own and would be swept under its real name, so
        // the link in the path is the only reason to leave it alone.
        path = top.filePath(QStringLiteral("via/lang.dat"));
    } else if (folder == QLatin1String("foreign")) {
        QCOMPARE(::chown(native.constData(), platform::testing::NobodyId, platform::testing::NobodyId), 0);
    } else if (folder != QLatin1String("own")) {
        // The row's name is read as octal, so "1777" gives 01777. chmod is used because the
        // process's mask would alter a mode given at creation.
        QCOMPARE(::chmod(native.constData(), mode_t(folder.toUInt(nullptr, 8))), 0);
    }

    // In the refused rows the call must return quietly; an exception would fail the test. Whether
    // it acted is seen from the leftover, and lang.dat must stay in both cases.
    OutputFile::RemoveLeftovers(path);
    QCOMPARE(Entries(program), removed ? QStringList{"lang.dat"} : (QStringList{"lang.dat", "lang.dat.write-Ab3xYz"}));
    QCOMPARE(Bytes(program + QStringLiteral("/lang.dat")), QByteArray(" 1 \r\n"));
}

void TestSequentialFile::output_neverThroughALinkNorIntoAnOpenFolder_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<uint>("writer");
    QTest::addColumn<int>("systemError"); // 0: written
    // Root can take on each writer, which gives 7 trees times 3 writers, 21 rows. Anyone else can
    // test only as themselves, which gives 7.
    const QList<QPair<QString, uint>> writers = platform::testing::Privileged()
        ? QList<QPair<QString, uint>>{{"root", 0u}, {"nobody", platform::testing::NobodyId},
                                      {"uid 4242", platform::testing::SomeoneId}}
        : QList<QPair<QString, uint>>{{"self", ::geteuid()}};
    const QList<QPair<QString, int>> trees{
        {"link to a file", ELOOP},
        {"dangling link", ELOOP},
        {"folder reached through a link", ELOOP},
        {"folder open to all (0777)", EPERM},
        {"group-writable folder (0770)", EPERM},
        {"another user's folder", EPERM},
        {"open folder with the sticky bit (1777)", 0},
    };
    for (const auto& [tree, error] : trees)
        for (const auto& [name, uid] : writers)
            QTest::addRow("%s, as %s", qPrintable(tree), qPrintable(name)) << tree << uint(uid) << error;
}

void TestSequentialFile::output_neverThroughALinkNorIntoAnOpenFolder()
{
    QFETCH(QString, tree);
    QFETCH(uint, writer);
    QFETCH(int, systemError);
    using platform::testing::NobodyId;
    const bool foreign = tree.startsWith(QLatin1String("another user's"));
    if (foreign && !platform::testing::Privileged())
        QSKIP("only root can give a folder to another user");
    // A user who is neither the writer nor root: uid 4242 when nobody writes, and nobody for the
    // other writers.
    const uid_t other = writer == NobodyId ? platform::testing::SomeoneId : NobodyId;
    QTemporaryDir top;
    QCOMPARE(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
    // lchown changes a link itself and not what it names. A mode of 0 means leave the mode alone,
    // which links need because chmod would follow them to the target.
    const auto own = [&](const QString& name, uid_t uid, mode_t mode) {
        const QByteArray path = QFile::encodeName(top.filePath(name));
        return ::lchown(path.constData(), uid, uid) == 0 && (mode == 0 || ::chmod(path.constData(), mode) == 0);
    };
    // The writer's folder, and a folder of the writer's elsewhere with a file a link may name.
    QVERIFY(QDir(top.path()).mkdir(QStringLiteral("program")));
    QVERIFY(QDir(top.path()).mkdir(QStringLiteral("elsewhere")));
    QVERIFY(Put(top.filePath(QStringLiteral("elsewhere/real.dat")), " 1 \r\n"));
    // These defaults describe a folder a write accepts; each branch below changes one thing, so
    // the refusal can be traced to it.
    mode_t folderMode = 0755;
    uid_t folderOwner = writer;
    QString path = top.filePath(QStringLiteral("program/lang.dat"));
    // The dangling link names a file that does not exist. A write that followed it would create
    // that file, which the comparison of the whole tree would show.
    if (tree == QLatin1String("link to a file"))
        QVERIFY(QFile::link(top.filePath(QStringLiteral("elsewhere/real.dat")), path));
    else if (tree == QLatin1String("dangling link"))
        QVERIFY(QFile::link(top.filePath(QStringLiteral("elsewhere/nologin")), path));
    else if (tree == QLatin1String("folder reached through a link")) {
        QVERIFY(QFile::link(top.filePath(QStringLiteral("elsewhere")), top.filePath(QStringLiteral("via"))));
        path = top.filePath(QStringLiteral("via/lang.dat"));
        QVERIFY(own(QStringLiteral("via"), writer, 0));
    } else if (tree.contains(QLatin1String("0777")))
        folderMode = 0777;
    else if (tree.contains(QLatin1String("0770")))
        folderMode = 0770;
    else if (tree.contains(QLatin1String("1777")))
        folderMode = 01777;
    else if (foreign)
        folderOwner = other;
    // Owners are set after everything has been made, because the files start out owned by whoever
    // runs the suite. Each folder here must end with the exact mode, free of the process's mask.
    QVERIFY(own(QStringLiteral("program"), folderOwner, folderMode));
    QVERIFY(own(QStringLiteral("elsewhere"), writer, 0755));
    QVERIFY(own(QStringLiteral("elsewhere/real.dat"), writer, 0644));
    // True in the two rows where the file itself is a link. The link is given to the writer too,
    // so it must be refused even though it is the writer's own.
    if (QFileInfo(top.filePath(QStringLiteral("program/lang.dat"))).isSymLink())
        QVERIFY(own(QStringLiteral("program/lang.dat"), writer, 0));
    // Taken after the last change of the setup and over the whole of top, so that a write landing
    // in "elsewhere" through a link is noticed as well.
    const QStringList before = platform::testing::Tree(top.path());

    QString why;
    platform::testing::ChildError failure;
    // As root the write runs in a child under the writer's uid, which leaves the test process its
    // rights for the checks. Otherwise it runs here.
    if (platform::testing::Privileged()) {
        failure = platform::testing::FailureAs(writer, [&] { Write(path, 2); }, &why);
    } else {
        const QPair<int, int> here = FailureOf([&] { Write(path, 2); });
        failure = {here.first, here.second};
    }
    // A negative number means that the child gave no result, which must not be confused with a
    // refused write.
    QVERIFY2(failure.number >= 0, qPrintable(why));
    if (systemError == 0) {
        QCOMPARE(failure.number, 0);
        QCOMPARE(Bytes(path), QByteArray(" 2 \r\n"));
        QCOMPARE(Entries(top.filePath(QStringLiteral("program"))), QStringList{"lang.dat"});
        // An accepted write changes the tree, so the comparison with the earlier state applies
        // only to refusals.
        return;
    }
    QCOMPARE(failure.number, 75);
    QCOMPARE(failure.systemError, systemError);
    QCOMPARE(platform::testing::Tree(top.path()), before);
}

// Starts the tests without a graphical application, so no display is needed. The class is defined
// in a source file, which is why its generated moc code is included after it.
QTEST_GUILESS_MAIN(TestSequentialFile)
#include "tst_sequentialfile.moc"
