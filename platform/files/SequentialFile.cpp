#include "platform/files/SequentialFile.h"

#include "platform/files/Failure.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <utility>

namespace platform {

using namespace files;

namespace {

// What a temporary file of ours is called: the file's name, this infix, six letters
// or digits. Only names of exactly this form are ever removed as leftovers.
constexpr char TemporaryInfix[] = ".write-";
constexpr int TemporarySuffixLength = 6;

bool WriteAll(int fd, const char* bytes, qsizetype size, off_t offset)
{
    while (size > 0) {
        const ssize_t written = TEMP_FAILURE_RETRY(::pwrite(fd, bytes, size_t(size), offset));
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes += written;
        size -= written;
        offset += written;
    }
    return true;
}

// The last part of a path, or nothing when it names no file ("", ".", "..").
QByteArray FileName(const QByteArray& native)
{
    const QByteArray name = native.mid(native.lastIndexOf('/') + 1);
    return name == "." || name == ".." ? QByteArray() : name;
}

// Removes what earlier runs that were killed while writing left beside `name` in
// `folder`: temporaries of ours that no writer holds.
void SweepLeftovers(int folder, const QByteArray& name)
{
    const QByteArray prefix = name + TemporaryInfix;
    const int listing = ::dup(folder);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray found(entry->d_name);
        const auto alphanumeric = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
        if (!found.startsWith(prefix) || found.size() != prefix.size() + TemporarySuffixLength
            || !std::all_of(found.cbegin() + prefix.size(), found.cend(), alphanumeric))
            continue;
        // Only one no writer holds: a live one is locked until its rename. The name is
        // looked at again once the lock is held, since another file may have taken it
        // since the open, and that one is not ours to remove.
        constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        int fd = ::openat(folder, found.constData(), O_RDONLY | Flags);
        if (fd < 0)
            fd = ::openat(folder, found.constData(), O_WRONLY | Flags);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(folder, found.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlinkat(folder, found.constData(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

// Opens through the default constructor, so that a throw from its body closes the file.
InputFile::InputFile(const QString& path) : InputFile()
{
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that a pipe or a device never holds the program up.
    m_fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (m_fd < 0) {
        // As RaiseFailure, but a missing file in a folder that is there is FileNotFound.
        const int error = errno;
        if (error == ENOENT && ::stat(FolderOf(native).constData(), &status) == 0 && S_ISDIR(status.st_mode))
            throw RuntimeError(RuntimeError::FileNotFound, Reason(error), error);
        RaiseFailure(error);
    }
    if (::fstat(m_fd, &status) != 0)
        RaiseAccessFailure(errno);
    RaiseUnlessRegular(status, path);
}

InputFile::~InputFile()
{
    Close();
}

int InputFile::PeekByte()
{
    if (m_begin == m_end) {
        const ssize_t got = TEMP_FAILURE_RETRY(::read(m_fd, m_buffer, sizeof m_buffer));
        if (got < 0)
            RaiseAccessFailure(errno);
        m_begin = 0;
        m_end = got;
    }
    return m_begin < m_end ? static_cast<unsigned char>(m_buffer[m_begin]) : -1;
}

void InputFile::LineInput(const std::function<bool(QChar)>& add)
{
    if (m_fd < 0)
        RaiseAccessFailure(EBADF, QStringLiteral("the file is closed"));
    if (PeekByte() < 0)
        throw RuntimeError(RuntimeError::InputPastEndOfFile);
    // Straight over the buffer: a line of a gigabyte of blanks is read at disk speed.
    for (int c = PeekByte(); c >= 0; c = PeekByte()) {
        ++m_begin;
        if (c == '\n')
            return;
        if (c == '\r') {
            if (PeekByte() == '\n')
                ++m_begin;
            return;
        }
        if (!add(QChar::fromLatin1(char(c))))
            return;
    }
}

void InputFile::Close()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

// Both open through the default constructor: a throw from their bodies then runs the
// destructor, which drops what was opened.
OutputFile::OutputFile(const QString& path) : OutputFile()
{
    const QByteArray native = QFile::encodeName(path);
    Name(native);
    // Every later step names the file relative to this one folder, which is never
    // reached through a final link.
    const QByteArray folder = FolderOf(native);
    m_folder = OpenFolder(AT_FDCWD, folder.constData());
    if (m_folder < 0)
        RaiseFolderFailure(AT_FDCWD, folder.constData(), errno);
    OpenInFolder(native);
}

OutputFile::OutputFile(int folder, const QString& name) : OutputFile()
{
    const QByteArray native = QFile::encodeName(name);
    if (native.contains('/'))
        RaiseAccessFailure(EINVAL);
    Name(native);
    m_folder = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (m_folder < 0)
        RaiseAccessFailure(errno);
    OpenInFolder(native);
}

void OutputFile::Name(const QByteArray& native)
{
    if (native.isEmpty() || native.contains('\0'))
        RaiseAccessFailure(EINVAL);
    m_name = FileName(native);
    if (m_name.isEmpty())
        RaiseAccessFailure(EISDIR);
}

void OutputFile::OpenInFolder(const QByteArray& native)
{
    // The folder must be the user's own and closed to others.
    struct stat folderStatus {};
    if (const int refused = ::fstat(m_folder, &folderStatus) != 0 ? errno : ForeignOrOpen(folderStatus))
        RaiseAccessFailure(refused);

    struct stat old {};
    const bool existing = ::fstatat(m_folder, m_name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!existing && errno != ENOENT)
        RaiseFailure(errno);
    if (existing) {
        // A link is never written through, whatever it names.
        if (S_ISLNK(old.st_mode))
            RaiseAccessFailure(ELOOP);
        RaiseUnlessRegular(old, QFile::decodeName(native));
        // Read-only by its mode holds for every user, root included.
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            RaiseAccessFailure(EACCES);
        if (::faccessat(m_folder, m_name.constData(), W_OK, AT_EACCESS) != 0)
            RaiseAccessFailure(errno);
    }

    // The new contents go to a file of their own beside the old one first.
    const QByteArray stem = m_name + TemporaryInfix;
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        QByteArray candidate = stem;
        for (int i = 0; i < TemporarySuffixLength; ++i)
            candidate += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        m_fd = ::openat(m_folder, candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd < 0) {
            error = errno;
            continue;
        }
        // Held until the rename, so that another instance's sweep spares it. One that
        // swept it before the lock was taken leaves it without a name: try another.
        struct stat status {};
        if (::flock(m_fd, LOCK_EX) != 0 || ::fstat(m_fd, &status) != 0) {
            error = errno;
            ::close(std::exchange(m_fd, -1));
            ::unlinkat(m_folder, candidate.constData(), 0);
        } else if (status.st_nlink == 0) {
            ::close(std::exchange(m_fd, -1));
        } else {
            m_temporary = candidate;
            error = 0;
        }
    }
    if (error != 0) {
        // A folder that takes no new file still lets a writable file be rewritten.
        if (!existing)
            RaiseFailure(error);
        OpenInPlace(error);
        return;
    }
    if (existing) {
        // The replacement belongs to whoever owned the old file, with its mode. When
        // that cannot be given (another user's file), the file is rewritten in place.
        if (::fchown(m_fd, old.st_uid, old.st_gid) != 0) {
            Discard();
            OpenInPlace(EPERM);
            return;
        }
        if (::fchmod(m_fd, old.st_mode & 07777) != 0)
            RaiseAccessFailure(errno);
    }
}

OutputFile::~OutputFile()
{
    Abandon();
}

void OutputFile::OpenInPlace(int reason)
{
    // Read access too, so that the bytes about to be covered can be put back.
    constexpr int Flags = O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
    m_fd = ::openat(m_folder, m_name.constData(), O_RDWR | Flags);
    if (m_fd < 0 && errno == EACCES)
        m_fd = ::openat(m_folder, m_name.constData(), O_WRONLY | Flags);
    if (m_fd < 0)
        RaiseAccessFailure(errno == EACCES ? reason : errno);
    struct stat status {};
    if (const int refused = ::fstat(m_fd, &status) != 0 ? errno : S_ISREG(status.st_mode) ? 0 : EINVAL)
        RaiseAccessFailure(refused);
}

void OutputFile::Discard()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (!m_temporary.isEmpty())
        ::unlinkat(m_folder, m_temporary.constData(), 0);
    m_temporary.clear();
    m_pending.clear();
}

void OutputFile::Abandon()
{
    Discard();
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = -1;
}

void OutputFile::Fail(int error)
{
    Abandon();
    RaiseAccessFailure(error);
}

void OutputFile::Print(qint16 number)
{
    if (m_fd < 0)
        RaiseAccessFailure(EBADF, QStringLiteral("the file is closed"));
    // In int, so that -32768 has its digits.
    const int value = number;
    const QByteArray bytes = (value < 0 ? "-" : " ") + QByteArray::number(value < 0 ? -value : value) + " \r\n";
    if (m_temporary.isEmpty()) {
        m_pending += bytes;
        return;
    }
    const off_t end = ::lseek(m_fd, 0, SEEK_END);
    if (end < 0 || !WriteAll(m_fd, bytes.constData(), bytes.size(), end))
        Fail(errno);
}

void OutputFile::Close()
{
    if (m_fd < 0)
        return;
    if (m_temporary.isEmpty())
        CloseInPlace();
    else
        CloseReplacing();
    SweepLeftovers(m_folder, m_name);
    Abandon();
}

void OutputFile::CloseReplacing()
{
    // Only bytes known to be on the disk take the file's name.
    if (::fsync(m_fd) != 0)
        Fail(errno);
    if (::renameat(m_folder, m_temporary.constData(), m_folder, m_name.constData()) != 0)
        Fail(errno);
    m_temporary.clear();
    // The bytes are on the disk already, so closing has nothing left to report.
    ::close(std::exchange(m_fd, -1));
    // The new name itself is made to last; a folder that cannot be synced still has it.
    ::fsync(m_folder);
}

void OutputFile::RemoveLeftovers(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (FileName(native).isEmpty() || native.contains('\0'))
        return;
    const int folder = ::open(FolderOf(native).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    RemoveLeftovers(folder, QFile::decodeName(FileName(native)));
    ::close(folder);
}

void OutputFile::RemoveLeftovers(int folder, const QString& name)
{
    // Only in a folder a write would take: the same checks, with nothing raised.
    const QByteArray native = FileName(QFile::encodeName(name));
    struct stat status {};
    if (!native.isEmpty() && ::fstat(folder, &status) == 0 && S_ISDIR(status.st_mode) && ForeignOrOpen(status) == 0)
        SweepLeftovers(folder, native);
}

void OutputFile::CloseInPlace()
{
    // The new bytes go over the start of the old ones, and the file is cut to their
    // length only once they are written; should a step fail, the old bytes are put
    // back, so the file is as it was. Old bytes beyond the first mebibyte are not kept
    // in memory: a failing sync after the cut leaves such a file without its tail.
    struct stat old {};
    if (::fstat(m_fd, &old) != 0)
        Fail(errno);
    constexpr off_t Kept = off_t(1) << 20;
    QByteArray saved(qsizetype(qMax(off_t(m_pending.size()), qMin(old.st_size, Kept))), '\0');
    qsizetype have = 0;
    while (have < saved.size()) {
        const ssize_t got = TEMP_FAILURE_RETRY(::pread(m_fd, saved.data() + have, size_t(saved.size() - have), off_t(have)));
        if (got <= 0)
            break;
        have += got;
    }
    // A file we may write but not read cannot be put back; it is rewritten all the same.
    saved.truncate(have);

    const auto restore = [&](int error) {
        WriteAll(m_fd, saved.constData(), saved.size(), 0);
        if (::ftruncate(m_fd, old.st_size) == 0)
            ::fsync(m_fd);
        Fail(error);
    };
    if (!WriteAll(m_fd, m_pending.constData(), m_pending.size(), 0))
        restore(errno);
    if (::ftruncate(m_fd, off_t(m_pending.size())) != 0)
        restore(errno);
    if (::fsync(m_fd) != 0)
        restore(errno);
    if (::close(std::exchange(m_fd, -1)) != 0)
        RaiseAccessFailure(errno);
}

} // namespace platform
