#include "platform/session/Display.h"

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

// A Wayland display counts only when its socket answers: a variable left over from
// another session names a socket that is gone.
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

// The Wayland display Qt would connect to: WAYLAND_DISPLAY, or its default in a
// session that says it is Wayland.
QByteArray WaylandName()
{
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty() && qgetenv("XDG_SESSION_TYPE") == "wayland")
        name = "wayland-0";
    return name;
}

QString NoDisplay()
{
    return QStringLiteral("Quillmark needs a graphical display, and none is set (DISPLAY is empty).");
}

QString Unreachable(const QByteArray& display)
{
    return QStringLiteral("Quillmark cannot reach the display \"%1\".").arg(QString::fromLocal8Bit(display));
}

// One platform the user named in QT_QPA_PLATFORM, with its options after a colon.
DisplayChoice TryNamed(const QByteArray& entry)
{
    const qsizetype colon = entry.indexOf(':');
    const QByteArray name = (colon < 0 ? entry : entry.left(colon)).trimmed();
    if (name == "xcb") {
        const QByteArray display = qgetenv("DISPLAY");
        if (display.isEmpty())
            return {QByteArray(), NoDisplay()};
        if (!CanConnectToX(display))
            return {QByteArray(), Unreachable(display)};
        return {entry, QString()};
    }
    if (name.startsWith("wayland")) {
        QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        if (wayland.isEmpty())
            wayland = "wayland-0";
        if (!HasWaylandPlugin())
            return {QByteArray(),
                    QStringLiteral("Quillmark cannot run on Wayland as QT_QPA_PLATFORM asks: Qt's Wayland plugin "
                                   "is not installed.")};
        if (!CanConnectToWayland(wayland))
            return {QByteArray(), QStringLiteral("Quillmark cannot reach the Wayland display \"%1\".")
                                      .arg(QString::fromLocal8Bit(wayland))};
        return {entry, QString()};
    }
    // A platform that needs no display of ours (offscreen, vnc, ...): Qt's business.
    return {entry, QString()};
}

} // namespace

DisplayChoice ChooseDisplay()
{
    const QByteArray named = qgetenv("QT_QPA_PLATFORM");
    if (!named.isEmpty()) {
        // Qt takes a list separated by semicolons and uses the first that loads.
        DisplayChoice first;
        for (const QByteArray& entry : named.split(';')) {
            if (entry.trimmed().isEmpty())
                continue;
            const DisplayChoice choice = TryNamed(entry);
            if (choice.Problem.isEmpty())
                return choice;
            if (first.Problem.isEmpty())
                first = choice;
        }
        if (!first.Problem.isEmpty())
            return first;
        // A list of nothing but separators names no platform: choose as if unset.
    }

    const QByteArray display = qgetenv("DISPLAY");
    if (!display.isEmpty() && CanConnectToX(display))
        return {QByteArrayLiteral("xcb"), QString()};
    const QByteArray wayland = WaylandName();
    if (!wayland.isEmpty() && HasWaylandPlugin() && CanConnectToWayland(wayland))
        return {QByteArrayLiteral("wayland"), QString()};
    return {QByteArray(), display.isEmpty() ? NoDisplay() : Unreachable(display)};
}

QString PrepareDisplay()
{
    const DisplayChoice choice = ChooseDisplay();
    if (choice.Problem.isEmpty() && !choice.Platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice.Platform);
    return choice.Problem;
}

} // namespace platform
