#pragma once
// Internal to platform/files: how a failed step is raised, and the checks every source of
// the module makes on what it stat()s.

#include "platform/RuntimeError.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

inline QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] inline void RaiseAccessFailure(int error, const QString& detail = QString())
{
    throw RuntimeError(RuntimeError::PathFileAccessError, detail.isEmpty() ? Reason(error) : detail, error);
}

// PathNotFound for a missing entry or a non-folder on the way, PathFileAccessError otherwise.
[[noreturn]] inline void RaiseFailure(int error)
{
    if (error == ENOENT || error == ENOTDIR)
        throw RuntimeError(RuntimeError::PathNotFound, Reason(error), error);
    RaiseAccessFailure(error);
}

// The folder part of a path: "." for a bare name, "/" at the root.
inline QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The folder `name` in `at` (AT_FDCWD for a path), never reached through a final link; one
// the user may search but not list still opens, for the steps below it. -1 and errno when not.
inline int OpenFolder(int at, const char* name)
{
    int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return fd;
}

// Raises why OpenFolder failed with `error`: ELOOP when `name` is a link, else as RaiseFailure.
[[noreturn]] inline void RaiseFolderFailure(int at, const char* name, int error)
{
    struct stat status {};
    if (::fstatat(at, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode))
        RaiseAccessFailure(ELOOP);
    RaiseFailure(error);
}

// Raises unless `status` is a regular file's: EISDIR for a folder, EINVAL naming `path`
// for anything else.
inline void RaiseUnlessRegular(const struct stat& status, const QString& path)
{
    if (S_ISDIR(status.st_mode))
        RaiseAccessFailure(EISDIR);
    if (!S_ISREG(status.st_mode))
        RaiseAccessFailure(EINVAL, QStringLiteral("%1 is not a regular file").arg(path));
}

// Writable by group or others.
inline bool OpenToOthers(const struct stat& status) { return (status.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// EPERM for a folder another user could change under us: not the effective user's own, or
// writable by group or others without the sticky bit; 0 otherwise.
inline int ForeignOrOpen(const struct stat& folder)
{
    return folder.st_uid != ::geteuid() || (OpenToOthers(folder) && (folder.st_mode & S_ISVTX) == 0) ? EPERM : 0;
}

} // namespace platform::files
