#include "platform/SequentialFile.h"

#include "platform/Conversion.h"
#include "platform/RuntimeError.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// What a temporary file of ours is called: the file's name, this infix, six letters
// or digits. Only names of exactly this form are ever removed as leftovers.
constexpr char TemporaryInfix[] = ".write-";
constexpr int TemporarySuffixLength = 6;

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray FolderOf(const QByteArray& file)
{
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : file.left(slash);
}

QByteArray NameOf(const QByteArray& file)
{
    return file.mid(file.lastIndexOf('/') + 1);
}

// A failure to open: a missing file is an error only for input, output creates it.
[[noreturn]] void RaiseOpenFailure(const QByteArray& path, int error, bool forInput)
{
    if (error == ENOENT || error == ENOTDIR) {
        struct stat folder {};
        const bool folderThere = ::stat(FolderOf(path).constData(), &folder) == 0 && S_ISDIR(folder.st_mode);
        if (!folderThere || error == ENOTDIR)
            throw RuntimeError(RuntimeError::PathNotFound, Reason(error), error);
        if (forInput)
            throw RuntimeError(RuntimeError::FileNotFound, Reason(error), error);
    }
    throw RuntimeError(RuntimeError::PathFileAccessError, Reason(error), error);
}

[[noreturn]] void RaiseAccessFailure(int error, const QString& detail = QString())
{
    throw RuntimeError(RuntimeError::PathFileAccessError, detail.isEmpty() ? Reason(error) : detail, error);
}

bool WriteAll(int fd, const char* bytes, qsizetype size, off_t offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, bytes, size_t(size), offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes += written;
        size -= written;
        offset += written;
    }
    return true;
}

// Removes what an earlier run that was killed while writing left beside the file.
void RemoveLeftovers(const QByteArray& target)
{
    const QByteArray prefix = NameOf(target) + TemporaryInfix;
    const QByteArray folder = FolderOf(target);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix) || name.size() != prefix.size() + TemporarySuffixLength)
            continue;
        bool ours = true;
        for (qsizetype i = prefix.size(); i < name.size(); ++i)
            ours = ours && std::isalnum(static_cast<unsigned char>(name[i]));
        struct stat status {};
        const QByteArray path = folder + '/' + name;
        if (ours && ::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode))
            ::unlink(path.constData());
    }
    ::closedir(dir);
}

} // namespace

InputFile::InputFile(const QString& path) : m_path(path)
{
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that a pipe or a device never holds the program up.
    m_fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        RaiseOpenFailure(native, errno, true);
    struct stat status {};
    int refused = 0;
    if (::fstat(m_fd, &status) != 0)
        refused = errno;
    else if (S_ISDIR(status.st_mode))
        refused = EISDIR;
    else if (!S_ISREG(status.st_mode))
        refused = EINVAL;
    if (refused) {
        Close();
        RaiseAccessFailure(refused, refused == EINVAL ? QStringLiteral("%1 is not a regular file").arg(path)
                                                      : Reason(refused));
    }
}

InputFile::~InputFile()
{
    Close();
}

int InputFile::NextByte()
{
    const int c = PeekByte();
    if (c >= 0)
        ++m_begin;
    return c;
}

int InputFile::PeekByte()
{
    if (m_begin == m_end) {
        ssize_t got = 0;
        do
            got = ::read(m_fd, m_buffer, sizeof m_buffer);
        while (got < 0 && errno == EINTR);
        if (got < 0)
            RaiseAccessFailure(errno);
        m_begin = 0;
        m_end = got;
        if (got == 0)
            return -1;
    }
    return static_cast<unsigned char>(m_buffer[m_begin]);
}

void InputFile::StartLine()
{
    if (m_fd < 0)
        throw RuntimeError(RuntimeError::PathFileAccessError, QStringLiteral("the file is closed"), EBADF);
    if (PeekByte() < 0)
        throw RuntimeError(RuntimeError::InputPastEndOfFile);
}

QString InputFile::LineInput()
{
    StartLine();
    QByteArray line;
    for (int c = NextByte(); c >= 0 && c != '\n'; c = NextByte()) {
        if (c == '\r') {
            if (PeekByte() == '\n')
                NextByte();
            break;
        }
        line.append(char(c));
    }
    return QString::fromLatin1(line);
}

void InputFile::LineInput(CIntReader& reader)
{
    StartLine();
    // Straight over the buffer: a line of a gigabyte of blanks is read at disk speed.
    while (PeekByte() >= 0) {
        while (m_begin < m_end) {
            const char c = m_buffer[m_begin++];
            if (c == '\n')
                return;
            if (c == '\r') {
                if (PeekByte() == '\n')
                    NextByte();
                return;
            }
            if (!reader.Add(QChar::fromLatin1(c)))
                return;
        }
    }
}

void InputFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_begin = m_end = 0;
}

OutputFile::OutputFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || native.contains('\0'))
        RaiseAccessFailure(EINVAL);
    // A link is followed, so the file it names is replaced and the link stays.
    const QFileInfo info(path);
    const QString resolved = info.canonicalFilePath();
    if (!resolved.isEmpty())
        m_target = QFile::encodeName(resolved);
    else if (info.isSymLink())
        m_target = QFile::encodeName(info.symLinkTarget());
    else
        m_target = native;

    struct stat old {};
    const bool existing = ::stat(m_target.constData(), &old) == 0;
    if (!existing && errno != ENOENT)
        RaiseOpenFailure(m_target, errno, false);
    if (existing) {
        if (S_ISDIR(old.st_mode))
            RaiseAccessFailure(EISDIR);
        if (!S_ISREG(old.st_mode))
            RaiseAccessFailure(EINVAL, QStringLiteral("%1 is not a regular file").arg(path));
        // Read-only by its mode holds for every user, root included.
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            RaiseAccessFailure(EACCES);
        if (::access(m_target.constData(), W_OK) != 0)
            RaiseAccessFailure(errno);
    }

    // The new contents go to a file of their own beside the old one first.
    const QByteArray stem = m_target + TemporaryInfix;
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        QByteArray candidate = stem;
        for (int i = 0; i < TemporarySuffixLength; ++i)
            candidate += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        m_fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_temporary = candidate;
            error = 0;
        } else {
            error = errno;
        }
    }
    if (error != 0) {
        // A folder that takes no new file still lets a writable file be rewritten.
        if (existing)
            OpenInPlace(error);
        else
            RaiseOpenFailure(m_target, error, false);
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
            Fail(errno);
    }
}

OutputFile::~OutputFile()
{
    Discard();
}

void OutputFile::OpenInPlace(int reason)
{
    // Read access too, so that the bytes about to be covered can be put back.
    m_fd = ::open(m_target.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0 && errno == EACCES)
        m_fd = ::open(m_target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        RaiseOpenFailure(m_target, error == EACCES ? reason : error, false);
    }
}

void OutputFile::Discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
    m_pending.clear();
}

void OutputFile::Fail(int error)
{
    Discard();
    RaiseAccessFailure(error);
}

QString PrintedNumber(qint16 number)
{
    const int value = number;
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(value < 0 ? -value : value)
           + QLatin1Char(' ');
}

void OutputFile::Print(qint16 number)
{
    Write(PrintedNumber(number).toLatin1() + "\r\n");
}

void OutputFile::Write(const QByteArray& bytes)
{
    if (m_fd < 0)
        throw RuntimeError(RuntimeError::PathFileAccessError, QStringLiteral("the file is closed"), EBADF);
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
    RemoveLeftovers(m_target);
}

void OutputFile::CloseReplacing()
{
    // Only bytes known to be on the disk take the file's name.
    if (::fsync(m_fd) != 0)
        Fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        Fail(errno);
    if (::rename(m_temporary.constData(), m_target.constData()) != 0)
        Fail(errno);
    m_temporary.clear();
    // The new name itself is made to last; a folder that cannot be synced still has it.
    const int folder = ::open(FolderOf(m_target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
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
        const ssize_t got = ::pread(m_fd, saved.data() + have, size_t(saved.size() - have), off_t(have));
        if (got < 0 && errno == EINTR)
            continue;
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
    const int fd = m_fd;
    m_fd = -1;
    m_pending.clear();
    if (::close(fd) != 0)
        RaiseAccessFailure(errno);
}

} // namespace platform
