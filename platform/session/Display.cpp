#include "platform/session/Display.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QtGlobal>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <wayland-client.h>
#include <xcb/xcb.h>

namespace platform {

namespace {

// A Wayland display counts only when its compositor answers: a variable left over from
// another session names a socket that is gone, and a compositor that hangs would hold Qt's
// own first round trip forever. Everything here waits on poll() against one deadline, on a
// connection of the check's own: the socket is non-blocking from its connect() on (a full
// backlog makes a blocking connect() wait for good), and libwayland reads and writes it
// without blocking.
DisplayProblem ProbeWayland(const QByteArray& name)
{
    QByteArray path = name;
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return DisplayProblem::WaylandUnreachable;
        path = runtime + '/' + name;
    }
    sockaddr_un address{};
    if (path.size() >= int(sizeof address.sun_path))
        return DisplayProblem::WaylandUnreachable;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return DisplayProblem::WaylandUnreachable;
    const QDeadlineTimer deadline{std::chrono::seconds(kDisplayAnswerSeconds)};
    // A full backlog refuses a non-blocking local connect() with EAGAIN and leaves the
    // socket unconnected: nothing to poll for, so it is tried again until the deadline.
    while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN) {
            ::close(fd);
            return DisplayProblem::WaylandUnreachable;
        }
        if (deadline.hasExpired()) {
            ::close(fd);
            return DisplayProblem::WaylandSilent;
        }
        ::usleep(20000);
    }
    wl_display* display = wl_display_connect_to_fd(fd); // owns fd from here, even on failure
    if (!display)
        return DisplayProblem::WaylandUnreachable;
    const std::unique_ptr<wl_display, void (*)(wl_display*)> closing(display, wl_display_disconnect);

    bool answered = false;
    wl_callback* sync = wl_display_sync(display);
    static const wl_callback_listener listener = {
        [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }};
    wl_callback_add_listener(sync, &listener, &answered);
    const std::unique_ptr<wl_callback, void (*)(wl_callback*)> destroying(sync, wl_callback_destroy);
    for (;;) {
        if (wl_display_dispatch_pending(display) < 0)
            return DisplayProblem::WaylandUnreachable;
        if (answered)
            return DisplayProblem::None;
        if (wl_display_prepare_read(display) != 0)
            continue;
        pollfd wait{wl_display_get_fd(display), POLLIN, 0};
        // A request not yet sent (the socket's buffer full) waits for room as well.
        if (wl_display_flush(display) < 0) {
            if (errno != EAGAIN) {
                wl_display_cancel_read(display);
                return DisplayProblem::WaylandUnreachable;
            }
            wait.events |= POLLOUT;
        }
        const int ready = ::poll(&wait, 1, int(deadline.remainingTime()));
        if (ready <= 0) {
            wl_display_cancel_read(display);
            if (ready < 0 && errno == EINTR)
                continue;
            return ready == 0 ? DisplayProblem::WaylandSilent : DisplayProblem::WaylandUnreachable;
        }
        if (wait.revents & (POLLIN | POLLHUP | POLLERR)) {
            if (wl_display_read_events(display) < 0)
                return DisplayProblem::WaylandUnreachable;
        } else {
            wl_display_cancel_read(display);
        }
    }
}

QStringList g_pluginFoldersForTesting;

// The folders Qt looks for platform plugins in.
QStringList PlatformPluginFolders()
{
    if (!g_pluginFoldersForTesting.isEmpty())
        return g_pluginFoldersForTesting;
    QStringList folders;
    const QString platformPlugins = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!platformPlugins.isEmpty())
        folders << platformPlugins;
    for (const QString& path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return folders;
}

// Whether an installed plugin provides the platform `key`, read from the plugins'
// metadata as Qt reads it, without loading any.
bool HasPlatformPlugin(const QByteArray& key)
{
    const QString iid = QStringLiteral("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3");
    for (const QString& folder : PlatformPluginFolders()) {
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            if (!QLibrary::isLibrary(file.fileName()))
                continue;
            const QJsonObject data = QPluginLoader(file.absoluteFilePath()).metaData();
            if (data.value(QLatin1String("IID")).toString() != iid)
                continue;
            const QJsonArray keys = data.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
            for (const QJsonValue& value : keys)
                if (value.toString().compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
                    return true;
        }
    }
    return false;
}

DisplayChoice Refused(DisplayProblem problem, const QByteArray& name = QByteArray())
{
    return {QByteArray(), problem, name, nullptr};
}

// The X server DISPLAY names, to start on as `platform`. The connection runs on a thread of
// its own, since a server that takes the connection and never answers would hold
// xcb_connect forever.
DisplayChoice TryX(const QByteArray& platform)
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return Refused(DisplayProblem::NoDisplay);
    // xcb_connect returns an object even when it fails, to be disconnected all the same.
    using Connection = std::shared_ptr<xcb_connection_t>;
    std::promise<Connection> promise;
    std::future<Connection> answer = promise.get_future();
    // The detached thread may outlive this function and even a refusing start: a connection
    // that comes too late goes with the promise the thread holds, as it ends.
    std::thread([display, promise = std::move(promise)]() mutable {
        int screen = 0; // asked for, so that xcb checks the server has it
        promise.set_value(Connection(xcb_connect(display.constData(), &screen), xcb_disconnect));
    }).detach();
    if (answer.wait_for(std::chrono::seconds(kDisplayAnswerSeconds)) != std::future_status::ready)
        return Refused(DisplayProblem::Silent, display);
    Connection connection = answer.get();
    const int error = connection ? xcb_connection_has_error(connection.get()) : -1;
    if (error == XCB_CONN_CLOSED_INVALID_SCREEN) // DISPLAY names a screen the server lacks
        return Refused(DisplayProblem::NoScreen, display);
    if (error != 0)
        return Refused(DisplayProblem::Unreachable, display);
    return {platform, DisplayProblem::None, QByteArray(), std::move(connection)};
}

// One platform the user named in QT_QPA_PLATFORM, with its options after a colon.
DisplayChoice TryNamed(const QByteArray& entry)
{
    const qsizetype colon = entry.indexOf(':');
    const QByteArray name = (colon < 0 ? entry : entry.left(colon)).trimmed();
    if (name == "xcb")
        return TryX(entry);
    // Every other platform needs its plugin; any but Wayland (offscreen, vnc, ...) needs no
    // display of ours besides: Qt's business.
    const bool wayland = name.startsWith("wayland");
    if (!HasPlatformPlugin(name))
        return Refused(wayland ? DisplayProblem::NamedWaylandWithoutPlugin : DisplayProblem::NoPlatformPlugin, name);
    if (wayland) {
        QByteArray display = qgetenv("WAYLAND_DISPLAY");
        if (display.isEmpty())
            display = "wayland-0";
        const DisplayProblem answer = ProbeWayland(display);
        if (answer != DisplayProblem::None)
            return Refused(answer, display);
    }
    return {entry, DisplayProblem::None, QByteArray(), nullptr};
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
            DisplayChoice choice = TryNamed(entry);
            if (choice.Problem == DisplayProblem::None)
                return choice;
            if (first.Problem == DisplayProblem::None)
                first = choice;
        }
        if (first.Problem != DisplayProblem::None)
            return first;
        // A list of nothing but separators names no platform: choose as if unset.
    }

    DisplayChoice x = TryX(QByteArrayLiteral("xcb"));
    if (x.Problem == DisplayProblem::None)
        return x;
    // The Wayland display Qt would connect to: WAYLAND_DISPLAY, or its default in a
    // session that says it is Wayland.
    QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (wayland.isEmpty() && qgetenv("XDG_SESSION_TYPE") == "wayland")
        wayland = "wayland-0";
    if (!wayland.isEmpty()) {
        const DisplayProblem answer = ProbeWayland(wayland);
        if (answer == DisplayProblem::None) {
            if (HasPlatformPlugin("wayland"))
                return {QByteArrayLiteral("wayland"), DisplayProblem::None, QByteArray(), nullptr};
            return Refused(DisplayProblem::WaylandWithoutPlugin, wayland);
        }
        // A compositor that took the connection and hangs is the one the user meant.
        if (answer == DisplayProblem::WaylandSilent)
            return Refused(answer, wayland);
    }
    return x;
}

void SetPlatformPluginFoldersForTesting(const QStringList& folders)
{
    g_pluginFoldersForTesting = folders;
}

} // namespace platform
