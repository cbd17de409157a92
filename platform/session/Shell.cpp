#include "platform/session/Shell.h"

#include "platform/session/StartEnvironment.h"

#include <QDesktopServices>

namespace platform {

bool ShellExecute(const QUrl& file)
{
    // The program the desktop starts gets the bus the user gave this one, or none.
    GiveBackSessionBusAddress();
    return QDesktopServices::openUrl(file);
}

} // namespace platform
