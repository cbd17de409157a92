#include "platform/session/StartEnvironment.h"

#include <QtGlobal>

#include <cerrno>
#include <cmath>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

const char kBusVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// libdbus 1.14 knows no such transport and so fails to connect, without autolaunching;
// later versions take it as "no bus" by name.
const char kNoBus[] = "disabled:";
bool g_busRefused = false;
bool g_closedAtStart[3] = {};

} // namespace

void OpenStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        g_closedAtStart[fd] = true;
        // The lowest free descriptor: this very one, since the ones below it are open.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd)
            ::close(opened);
    }
}

bool WasClosedAtStart(int fd)
{
    return fd >= 0 && fd <= 2 && g_closedAtStart[fd];
}

QList<SetAside> DropUnusableToolkitSizes()
{
    QList<SetAside> dropped;
    for (const ToolkitSize& variable : kToolkitSizes) {
        const QByteArray value = qgetenv(variable.Name);
        if (value.isEmpty())
            continue; // unset, or empty: Qt ignores it as well
        // A number as Qt's toDouble() reads it, within the variable's range.
        const auto usable = [&](const QByteArray& text) {
            bool number = false;
            const double factor = text.toDouble(&number);
            return number && std::isfinite(factor) && factor >= variable.Smallest && factor <= variable.Largest;
        };
        bool ok = true;
        switch (variable.Form) {
        case ToolkitSize::Number:
            ok = usable(value);
            break;
        case ToolkitSize::NumberList:
            // An empty entry Qt skips too, as a list's last ';' leaves one. A screen's name may
            // hold '=' itself: the number follows the last one, as Qt reads it.
            for (const QByteArray& entry : value.split(';'))
                ok = ok && (entry.trimmed().isEmpty() || usable(entry.mid(entry.lastIndexOf('=') + 1)));
            break;
        case ToolkitSize::WholeNumber: {
            const int number = qEnvironmentVariableIntValue(variable.Name, &ok);
            ok = ok && number >= variable.Smallest && number <= variable.Largest;
            break;
        }
        }
        if (ok)
            continue;
        qunsetenv(variable.Name);
        dropped.append({&variable, value});
    }
    return dropped;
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

FontConfigurationLoad::FontConfigurationLoad()
{
    // The library Qt's font database reads through comes in with Qt's own libraries, so its
    // entry is among the symbols already loaded: looked up at run time, it costs no build
    // dependency. Its loading is safe from any thread, and Qt's own call later finds it done.
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(::dlsym(RTLD_DEFAULT, "FcInit")))
        m_thread = std::thread([init] { init(); });
}

FontConfigurationLoad::~FontConfigurationLoad()
{
    Wait();
}

void FontConfigurationLoad::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace platform
