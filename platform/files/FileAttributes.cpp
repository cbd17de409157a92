#include "platform/files/FileAttributes.h"

#include "platform/RuntimeError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace platform {

int GetAttr(const QString& path)
{
    if (path.isEmpty())
        throw RuntimeError(RuntimeError::FileNotFound);
    const QByteArray native = QFile::encodeName(path);
    if (native.contains('\0'))
        throw RuntimeError(RuntimeError::PathFileAccessError);

    struct stat status {};
    if (::stat(native.constData(), &status) != 0) {
        const int error = errno;
        const QString reason = QString::fromLocal8Bit(std::strerror(error));
        switch (error) {
        case ENOENT: {
            // Whether the file or a folder on the way is missing.
            const QString folder = QFileInfo(path).absolutePath();
            struct stat folderStatus {};
            const bool folderThere = ::stat(QFile::encodeName(folder).constData(), &folderStatus) == 0
                                     && S_ISDIR(folderStatus.st_mode);
            throw RuntimeError(folderThere ? RuntimeError::FileNotFound : RuntimeError::PathNotFound, reason);
        }
        case ENOTDIR:
            throw RuntimeError(RuntimeError::PathNotFound, reason);
        default:
            throw RuntimeError(RuntimeError::PathFileAccessError, reason);
        }
    }

    int attributes = vbNormal;
    if (S_ISDIR(status.st_mode))
        attributes |= vbDirectory;
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attributes |= vbReadOnly;
    const QString name = QFileInfo(path).fileName();
    if (name.startsWith(QLatin1Char('.')) && name != QLatin1String(".") && name != QLatin1String(".."))
        attributes |= vbHidden;
    return attributes;
}

} // namespace platform
