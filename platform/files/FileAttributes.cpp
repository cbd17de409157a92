/*
 * Classifies a path with stat, after refusing an empty one and one with an embedded NUL, which
 * stat would cut short and so examine another file.
 */
#include "platform/files/FileAttributes.h"

#include "platform/files/Failure.h"

namespace platform {

int GetAttr(const QString& path)
{
    if (path.isEmpty())
        throw RuntimeError(RuntimeError::FileNotFound);
    const QByteArray native = QFile::encodeName(path);
    if (native.contains('\0'))
        throw RuntimeError(RuntimeError::PathFileAccessError);
    struct stat status {};
    if (::stat(native.constData(), &status) != 0)
        files::RaiseOpenFailure(native, errno);
    return S_ISDIR(status.st_mode) ? vbDirectory : vbNormal;
}

} // namespace platform
