#pragma once
// GetAttr: the attributes of a file or folder, as the platform numbers them. A name
// starting with a dot is Hidden, an entry that nobody may write is ReadOnly, a folder
// is Directory; an ordinary file has none of these (Normal). When the attributes
// cannot be read it raises FileNotFound, PathNotFound (a missing or non-folder
// component) or PathFileAccessError (no access, or any other reason).

#include <QString>

namespace platform {

enum FileAttribute : int {
    vbNormal = 0,
    vbReadOnly = 1,
    vbHidden = 2,
    vbDirectory = 16,
};

int GetAttr(const QString& path);

} // namespace platform
