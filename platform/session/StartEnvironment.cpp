#include "platform/session/StartEnvironment.h"

#include <QtGlobal>

#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

const char kBusVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// libdbus 1.14 knows no such transport and so fails to connect, without autolaunching;
// later versions take it as "no bus" by name.
const char kNoBus[] = "disabled:";
bool g_busRefused = false;

} // namespace

void OpenStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free descriptor: this very one, since the ones below it are open.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd)
            ::close(opened);
    }
}

QByteArray DropUnusableScaleFactor()
{
    const char* name = "QT_SCALE_FACTOR";
    if (!qEnvironmentVariableIsSet(name))
        return QByteArray();
    const QByteArray value = qgetenv(name);
    // Read as Qt reads it; an empty value Qt ignores as well.
    bool ok = false;
    const double factor = value.toDouble(&ok);
    if (value.isEmpty() || (ok && std::isfinite(factor) && factor >= kSmallestScaleFactor && factor <= kLargestScaleFactor))
        return QByteArray();
    qunsetenv(name);
    return value;
}

void RefuseSessionBusAutolaunch()
{
    if (!qEnvironmentVariableIsEmpty(kBusVariable))
        return;
    qputenv(kBusVariable, kNoBus);
    g_busRefused = true;
}

void GiveBackSessionBusAddress()
{
    if (!g_busRefused)
        return;
    qunsetenv(kBusVariable);
    g_busRefused = false;
}

} // namespace platform
