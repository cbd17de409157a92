#pragma once
// GetAttr: whether a path names a folder (vbDirectory) or anything else (vbNormal),
// following links. When it cannot tell it raises FileNotFound, PathNotFound (a missing
// or non-folder component) or PathFileAccessError, with the errno of the failed stat.

#include <QString>

namespace platform {

enum FileAttribute : int {
    vbNormal = 0,
    vbDirectory = 16,
};

int GetAttr(const QString& path);

} // namespace platform
