#pragma once
// WindowManager: openbox on the X server of DISPLAY, started as a session starts it, before
// the program, with a configuration and folders of its own; it manages windows once the
// constructor returns, and the destructor stops it. Panels (docks that reserve a strip along
// an edge of the screen) make its work area smaller than the screen. PlaceOf reads back where
// a window and the frame around it are, in the X server's own pixels.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::testing {

inline xcb_atom_t X11Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The 32-bit values of a property; empty when the window lacks it or is gone.
inline std::vector<uint32_t> X11Values(xcb_connection_t* c, xcb_window_t window, const char* property)
{
    std::vector<uint32_t> values;
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, X11Atom(c, property), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), &error);
    std::free(error);
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

inline QRect X11Geometry(xcb_connection_t* c, xcb_window_t window, xcb_window_t* root = nullptr)
{
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), &error);
    std::free(error);
    QRect geometry;
    if (reply) {
        geometry = QRect(reply->x, reply->y, reply->width + 2 * reply->border_width,
                         reply->height + 2 * reply->border_width);
        if (root)
            *root = reply->root;
    }
    std::free(reply);
    return geometry;
}

struct WindowPlace {
    QRect client; // on the root window
    QRect frame;  // the window manager's frame, the client area where there is none
    bool framed = false;
};

inline WindowPlace PlaceOf(xcb_connection_t* c, xcb_window_t window)
{
    WindowPlace place;
    xcb_window_t root = XCB_WINDOW_NONE;
    const QRect geometry = X11Geometry(c, window, &root);
    if (geometry.isEmpty())
        return place;
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr);
    if (origin)
        place.client = QRect(origin->dst_x, origin->dst_y, geometry.width(), geometry.height());
    std::free(origin);
    // The frame is the window's ancestor that is a child of the root window.
    xcb_window_t top = window;
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
        const xcb_window_t parent = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
        std::free(tree);
        if (parent == XCB_WINDOW_NONE || parent == root)
            break;
        top = parent;
    }
    place.framed = top != window;
    place.frame = place.framed ? X11Geometry(c, top) : place.client;
    return place;
}

class WindowManager {
public:
    // A panel reserves `thickness` pixels along one edge: "left", "right", "top" or "bottom".
    struct Panel {
        QString edge;
        int thickness = 0;
    };

    // Panels written "left:500,bottom:200"; empty when the text holds none.
    static QList<Panel> ParsePanels(const QByteArray& text)
    {
        QList<Panel> panels;
        for (const QByteArray& item : text.split(',')) {
            const QList<QByteArray> parts = item.trimmed().split(':');
            if (parts.size() == 2)
                panels.append({QString::fromLatin1(parts[0]), parts[1].toInt()});
        }
        return panels;
    }

    explicit WindowManager(const QList<Panel>& panels = {})
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (!m_c || xcb_connection_has_error(m_c)) {
            m_problem = QStringLiteral("no X server on DISPLAY");
            return;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        m_workArea = X11Geometry(m_c, m_root);
        if (!m_dir.isValid()) {
            m_problem = QStringLiteral("no temporary folder");
            return;
        }
        if (X11Values(m_c, m_root, "_NET_SUPPORTING_WM_CHECK").size() == 1) {
            m_problem = QStringLiteral("another window manager runs on this display");
            return;
        }
        if (!Start())
            return;
        if (!WaitFor(QStringLiteral("openbox to take the screen"), [this] { return Ready(); }))
            return;
        for (const Panel& panel : panels)
            if (!AddPanel(panel))
                return;
        xcb_flush(m_c);
        const auto text = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        QRect area;
        if (!WaitFor(QStringLiteral("the work area ") + text(m_workArea), [&] {
                const std::vector<uint32_t> values = X11Values(m_c, m_root, "_NET_WORKAREA");
                if (values.size() >= 4)
                    area = QRect(int(values[0]), int(values[1]), int(values[2]), int(values[3]));
                return area == m_workArea;
            }))
            m_problem += QStringLiteral(" (it is %1)").arg(text(area));
    }

    ~WindowManager()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            const QDeadlineTimer deadline(5000);
            while (::waitpid(m_pid, nullptr, WNOHANG) == 0) {
                if (deadline.hasExpired()) {
                    ::kill(m_pid, SIGKILL);
                    ::waitpid(m_pid, nullptr, 0);
                    break;
                }
                QThread::msleep(10);
            }
        }
        if (m_c)
            xcb_disconnect(m_c);
    }

    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Empty when openbox runs with every panel in place; else what went wrong.
    QString Problem() const { return m_problem; }

    // The screen less the panels, in the X server's pixels.
    QRect WorkArea() const { return m_workArea; }

private:
    bool Start()
    {
        // Nothing of the user's: no configuration, no cache, no session manager.
        QList<QByteArray> environment;
        for (char** variable = environ; *variable; ++variable) {
            const QByteArray entry(*variable);
            if (!entry.startsWith("XDG_CONFIG_HOME=") && !entry.startsWith("XDG_CACHE_HOME=")
                && !entry.startsWith("XDG_DATA_HOME=") && !entry.startsWith("SESSION_MANAGER="))
                environment.append(entry);
        }
        const QByteArray dir = QFile::encodeName(m_dir.path());
        for (const char* name : {"XDG_CONFIG_HOME=", "XDG_CACHE_HOME=", "XDG_DATA_HOME="})
            environment.append(name + dir);
        std::vector<char*> envp;
        for (QByteArray& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        m_log = m_dir.filePath(QStringLiteral("openbox.log"));
        const QByteArray log = QFile::encodeName(m_log);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        char program[] = "openbox";
        char noSession[] = "--sm-disable";
        char* argv[] = {program, noSession, nullptr};
        const int error = posix_spawnp(&m_pid, program, &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            m_pid = -1;
            m_problem = QStringLiteral("cannot start openbox (%1): install the package openbox")
                            .arg(QString::fromLocal8Bit(std::strerror(error)));
            return false;
        }
        return true;
    }

    // It has taken the screen (its check window names itself) and answers requests: it drops
    // what came before its event loop ran, so a question for a window of ours, asked again until
    // the answer comes, tells when it listens.
    bool Ready()
    {
        const std::vector<uint32_t> check = X11Values(m_c, m_root, "_NET_SUPPORTING_WM_CHECK");
        if (check.size() != 1 || X11Values(m_c, check[0], "_NET_SUPPORTING_WM_CHECK") != check)
            return false;
        if (!m_probe) {
            m_probe = xcb_generate_id(m_c);
            xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_probe, m_root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                              XCB_COPY_FROM_PARENT, 0, nullptr);
        }
        if (X11Values(m_c, m_probe, "_NET_FRAME_EXTENTS").size() == 4)
            return true;
        if (!m_asked.isValid() || m_asked.hasExpired(100)) {
            xcb_client_message_event_t request = {};
            request.response_type = XCB_CLIENT_MESSAGE;
            request.format = 32;
            request.window = m_probe;
            request.type = X11Atom(m_c, "_NET_REQUEST_FRAME_EXTENTS");
            xcb_send_event(m_c, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&request));
            xcb_flush(m_c);
            m_asked.start();
        }
        return false;
    }

    template <typename Condition>
    bool WaitFor(const QString& what, Condition condition)
    {
        // Long enough for a machine kept busy; it ends at once when openbox stops.
        const QDeadlineTimer deadline(30000);
        while (!condition()) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                m_problem = QStringLiteral("openbox stopped while waiting for %1: %2").arg(what, Log());
                return false;
            }
            if (deadline.hasExpired()) {
                m_problem = QStringLiteral("timed out waiting for %1: %2").arg(what, Log());
                return false;
            }
            QThread::msleep(10);
        }
        return true;
    }

    QString Log() const
    {
        QFile file(m_log);
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed() : QString();
    }

    // A dock window along the edge, which reserves its strip of the screen the way a task bar does.
    bool AddPanel(const Panel& panel)
    {
        const QRect screen = X11Geometry(m_c, m_root);
        const int t = panel.thickness;
        // left, right, top, bottom, then the start and end of each strip along its edge
        uint32_t strut[12] = {};
        QRect place;
        if (panel.edge == QLatin1String("left")) {
            strut[0] = uint32_t(t);
            strut[5] = uint32_t(screen.height() - 1);
            place = QRect(0, 0, t, screen.height());
            m_workArea.setLeft(std::max(m_workArea.left(), t));
        } else if (panel.edge == QLatin1String("right")) {
            strut[1] = uint32_t(t);
            strut[7] = uint32_t(screen.height() - 1);
            place = QRect(screen.width() - t, 0, t, screen.height());
            m_workArea.setRight(std::min(m_workArea.right(), screen.width() - t - 1));
        } else if (panel.edge == QLatin1String("top")) {
            strut[2] = uint32_t(t);
            strut[9] = uint32_t(screen.width() - 1);
            place = QRect(0, 0, screen.width(), t);
            m_workArea.setTop(std::max(m_workArea.top(), t));
        } else if (panel.edge == QLatin1String("bottom")) {
            strut[3] = uint32_t(t);
            strut[11] = uint32_t(screen.width() - 1);
            place = QRect(0, screen.height() - t, screen.width(), t);
            m_workArea.setBottom(std::min(m_workArea.bottom(), screen.height() - t - 1));
        }
        if (place.isEmpty() || t <= 0) {
            m_problem = QStringLiteral("a panel needs an edge (left, right, top, bottom) and a thickness: %1:%2")
                            .arg(panel.edge)
                            .arg(t);
            return false;
        }
        const xcb_screen_t* x = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        const xcb_window_t window = xcb_generate_id(m_c);
        const uint32_t background = x->black_pixel;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, window, m_root, int16_t(place.x()), int16_t(place.y()),
                          uint16_t(place.width()), uint16_t(place.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          x->root_visual, XCB_CW_BACK_PIXEL, &background);
        const xcb_atom_t dock = X11Atom(m_c, "_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, X11Atom(m_c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                            1, &dock);
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, X11Atom(m_c, "_NET_WM_STRUT_PARTIAL"),
                            XCB_ATOM_CARDINAL, 32, 12, strut);
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, X11Atom(m_c, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32,
                            4, strut);
        xcb_map_window(m_c, window);
        return true;
    }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_probe = XCB_WINDOW_NONE;
    QElapsedTimer m_asked;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    QRect m_workArea;
    QTemporaryDir m_dir;
    QString m_log;
    pid_t m_pid = -1;
    QString m_problem;
};

} // namespace platform::testing
