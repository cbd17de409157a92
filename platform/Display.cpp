#include "platform/Display.h"

#include <QByteArray>
#include <QDir>
#include <QLibrary>
#include <QLibraryInfo>
#include <QtGlobal>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// The X connection is tried through libxcb loaded at run time, the library Qt's
// own X plugin uses, so the check costs no build dependency.
bool CanConnectToX(const QByteArray& display)
{
    QLibrary xcb(QStringLiteral("xcb"), 1);
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(xcb.resolve("xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(xcb.resolve("xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(xcb.resolve("xcb_disconnect"));
    if (!connect || !hasError || !disconnect)
        return true; // cannot tell; let Qt try
    void* connection = connect(display.constData(), nullptr);
    const bool ok = connection && hasError(connection) == 0;
    if (connection)
        disconnect(connection);
    return ok;
}

// Qt tries Wayland first when WAYLAND_DISPLAY is set and falls back to X; Wayland
// only counts when its socket answers and Qt's Wayland plugin is installed, or Qt
// aborts once X fails too.
bool CanConnectToWayland(const QByteArray& name)
{
    QByteArray path = name;
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + name;
    }
    sockaddr_un address{};
    if (path.size() >= int(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

bool HasWaylandPlugin()
{
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")};
    for (const QString& path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    const QString platformPlugins = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!platformPlugins.isEmpty())
        folders << platformPlugins;
    for (const QString& folder : folders)
        if (!QDir(folder).entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty())
            return true;
    return false;
}

} // namespace

QString DisplayProblem()
{
    const QByteArray platformName = qgetenv("QT_QPA_PLATFORM");
    if (!platformName.isEmpty() && !platformName.startsWith("xcb"))
        return QString();
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (platformName.isEmpty() && !wayland.isEmpty() && HasWaylandPlugin() && CanConnectToWayland(wayland))
        return QString();
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        return QStringLiteral("Quillmark needs a graphical display, and none is set (DISPLAY is empty).");
    }
    if (!CanConnectToX(display))
        return QStringLiteral("Quillmark cannot reach the display \"%1\".").arg(QString::fromLocal8Bit(display));
    return QString();
}

} // namespace platform
