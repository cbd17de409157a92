#include "platform/session/Shell.h"

#include <QDesktopServices>

namespace platform {

bool ShellExecute(const QUrl& file)
{
    return QDesktopServices::openUrl(file);
}

} // namespace platform
