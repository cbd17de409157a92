#pragma once
// FileBytes: a file's exact bytes, for tests that must show a file kept or replaced
// whole, and a folder's entries with hidden ones, so a temporary file left behind shows.
// SetImmutable makes a file that not even root may change, rename over or remove.
// Tree describes a whole folder, so a test can show that nothing in it changed.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <QDirIterator>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::testing {

inline const QByteArray Missing = "<missing>";

// The file's bytes, Missing when there is no such file.
inline QByteArray Bytes(const QString& path)
{
    if (!QFileInfo::exists(path))
        return Missing;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline bool Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Every entry under `top`, with its kind, owner, group and mode, and a file's bytes or
// a link's target; links are not followed.
inline QStringList Tree(const QString& top)
{
    QStringList tree;
    QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            continue;
        QString what;
        if (S_ISLNK(status.st_mode))
            what = QStringLiteral("-> ") + QFile::symLinkTarget(path);
        else if (S_ISREG(status.st_mode))
            what = QString::fromLatin1(Bytes(path).toHex());
        else if (S_ISDIR(status.st_mode))
            what = QStringLiteral("folder");
        tree << QStringLiteral("%1 %2:%3 %4 %5")
                    .arg(path.mid(top.size() + 1))
                    .arg(status.st_uid)
                    .arg(status.st_gid)
                    .arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'))
                    .arg(what);
    }
    tree.sort();
    return tree;
}

// Sets or clears the file's immutable flag (root only); true when done.
inline bool SetImmutable(const QString& path, bool immutable)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

} // namespace platform::testing
