#include "Placement.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QObject>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

namespace platform {

namespace {

// Along one side: the position nearest `from` of a window whose frame, `length` pixels with
// `before` of them ahead of the window, lies inside the area, where the window is put at its
// position scaled about the screen's `origin` and rounded.
int FitAlong(int from, int origin, int before, int length, int areaStart, int areaLength, qreal scale)
{
    // The frame's first pixel with the window at `position`.
    const auto start = [&](int position) { return origin + qRound((position - origin) * scale) - before; };
    int position = from;
    if (length < areaLength)
        while (start(position) + length > areaStart + areaLength)
            --position;
    // The first edge, which holds the title bar, wins where both cannot be inside.
    while (start(position) < areaStart)
        ++position;
    if (length >= areaLength)
        while (start(position - 1) >= areaStart)
            --position;
    return position;
}

// The screen the window opens on: the one under the middle of its laid-out place,
// else the one it overlaps most, else the primary screen.
QScreen* ScreenFor(const QRect& frame)
{
    if (QScreen* screen = QGuiApplication::screenAt(frame.center()))
        return screen;
    QScreen* best = QGuiApplication::primaryScreen();
    qint64 bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(frame);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best;
}

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// What the X server and the window manager tell about a window not yet mapped, in the
// server's own pixels: Qt's device-independent ones are rounded at a fractional scale,
// and one pixel too many puts a frame edge off the screen.
class X11Window {
public:
    X11Window(xcb_connection_t* connection, xcb_window_t window) : m_c(connection), m_window(window)
    {
        const char* names[] = {"_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK", "_NET_REQUEST_FRAME_EXTENTS",
                               "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_NET_CURRENT_DESKTOP"};
        xcb_intern_atom_cookie_t cookies[std::size(names)];
        for (size_t i = 0; i < std::size(names); ++i)
            cookies[i] = xcb_intern_atom(m_c, 0, uint16_t(qstrlen(names[i])), names[i]);
        for (size_t i = 0; i < std::size(names); ++i) {
            Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_c, cookies[i], nullptr));
            m_atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, m_window), nullptr));
        if (geometry)
            m_root = geometry->root;
    }

    // The window is there, on a screen of the server: what the rest is asked of.
    bool Exists() const { return m_root != XCB_WINDOW_NONE; }

    // The frame the running window manager will put around the window: asked before the
    // window is mapped, and waited for a short while. None without a window manager that answers.
    QMargins FrameExtents()
    {
        if (!WindowManagerOffers(m_atoms[RequestFrameExtents]))
            return QMargins();
        xcb_delete_property(m_c, m_window, m_atoms[FrameExtentsAtom]);
        xcb_client_message_event_t request = {};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = m_window;
        request.type = m_atoms[RequestFrameExtents];
        xcb_send_event(m_c, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        const QDeadlineTimer deadline(1000);
        for (;;) {
            const std::vector<uint32_t> extents = Cardinals(m_window, m_atoms[FrameExtentsAtom]);
            // left, right, top, bottom
            if (extents.size() == 4)
                return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
            if (deadline.hasExpired())
                return QMargins();
            QThread::usleep(500);
        }
    }

    // The part of `screen` the window manager leaves to windows (panels and docks taken off).
    QRect WorkArea(const QRect& screen)
    {
        const std::vector<uint32_t> areas = Cardinals(m_root, m_atoms[WorkAreaAtom]);
        const std::vector<uint32_t> current = Cardinals(m_root, m_atoms[CurrentDesktop]);
        size_t desktop = current.size() == 1 ? current[0] : 0;
        if (areas.size() < 4 * (desktop + 1))
            desktop = 0;
        if (areas.size() < 4)
            return screen;
        const uint32_t* area = areas.data() + 4 * desktop;
        return screen.intersected(QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3])));
    }

private:
    enum { Supported,
           SupportingWmCheck,
           RequestFrameExtents,
           FrameExtentsAtom,
           WorkAreaAtom,
           CurrentDesktop };

    // The 32-bit values of a property; empty when it is missing or the window is gone.
    std::vector<uint32_t> Cardinals(xcb_window_t window, xcb_atom_t property)
    {
        std::vector<uint32_t> values;
        if (property == XCB_ATOM_NONE)
            return values;
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), &error));
        std::free(error);
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            values.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
        }
        return values;
    }

    // A window manager runs (its check window is there and names itself) and lists `atom`
    // among what it supports; a list left behind by one that has gone does not count.
    bool WindowManagerOffers(xcb_atom_t atom)
    {
        const std::vector<uint32_t> check = Cardinals(m_root, m_atoms[SupportingWmCheck]);
        if (check.size() != 1 || Cardinals(check[0], m_atoms[SupportingWmCheck]) != check)
            return false;
        const std::vector<uint32_t> supported = Cardinals(m_root, m_atoms[Supported]);
        return atom != XCB_ATOM_NONE && std::find(supported.begin(), supported.end(), atom) != supported.end();
    }

    xcb_connection_t* m_c;
    xcb_window_t m_window;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_atoms[6];
};

class FirstShowFit : public QObject {
public:
    explicit FirstShowFit(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* window = static_cast<QWidget*>(watched);
            window->removeEventFilter(this);
            Fit(window);
            deleteLater();
        }
        return false;
    }

private:
    static void Fit(QWidget* window)
    {
        const QScreen* screen = ScreenFor(window->frameGeometry());
        if (!screen)
            return;
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 && x11->connection())
            FitOnX(window, screen, x11->connection());
        else
            FitInQt(window, screen);
    }

    // Elsewhere the frame is known only where the window system reported it for an
    // earlier window; without a window manager it is the client area.
    static void FitInQt(QWidget* window, const QScreen* screen)
    {
        const QRect frame = window->frameGeometry();
        const QRect fitted = FitInside(frame, screen->availableGeometry());
        if (fitted.topLeft() != frame.topLeft())
            window->move(window->pos() + (fitted.topLeft() - frame.topLeft()));
    }

    // On X the fit takes the frame from the window manager and works in the server's pixels.
    // Qt puts a window at its position scaled about the screen's origin and rounded, with its
    // size scaled and rounded, so along each side the fit takes the position nearest the
    // laid-out one whose pixels keep the frame inside the work area.
    static void FitOnX(QWidget* window, const QScreen* screen, xcb_connection_t* connection)
    {
        const qreal scale = screen->devicePixelRatio();
        X11Window x(connection, xcb_window_t(window->winId()));
        if (!x.Exists() || !(scale > 0))
            return;
        const QRect logical = screen->geometry();
        const QRect laidOut = window->geometry();
        const QSize size = laidOut.size() * scale;
        KeepSizeOnStep(window, size, scale);
        const QMargins extents = x.FrameExtents();
        const QRect area = x.WorkArea(QRect(logical.topLeft(), logical.size() * scale));
        const QPoint fitted(FitAlong(laidOut.x(), logical.x(), extents.left(),
                                     extents.left() + size.width() + extents.right(), area.x(), area.width(), scale),
                            FitAlong(laidOut.y(), logical.y(), extents.top(),
                                     extents.top() + size.height() + extents.bottom(), area.y(), area.height(), scale));
        if (fitted != laidOut.topLeft())
            window->move(window->pos() + (fitted - laidOut.topLeft()));
    }

    // At a fractional scale Qt hands the window manager size steps of the rounded scale (2
    // pixels at 1.5) from a base size of its own, and a window manager that keeps to the steps
    // takes a pixel off a laid-out size between two: the base is put on one, where the program
    // set no steps of its own.
    static void KeepSizeOnStep(QWidget* window, const QSize& pixels, qreal scale)
    {
        const int step = qRound(scale);
        if (step < 2 || !window->sizeIncrement().isEmpty())
            return;
        const auto baseFor = [&](int length) {
            for (int base = 0; base < 4 * step; ++base)
                if (qRound(base * scale) <= length && (length - qRound(base * scale)) % step == 0)
                    return base;
            return 0;
        };
        window->setBaseSize(baseFor(pixels.width()), baseFor(pixels.height()));
    }
};

} // namespace

QRect FitInside(const QRect& frame, const QRect& available)
{
    return QRect(QPoint(FitAlong(frame.left(), 0, 0, frame.width(), available.left(), available.width(), 1),
                        FitAlong(frame.top(), 0, 0, frame.height(), available.top(), available.height(), 1)),
                 frame.size());
}

void KeepOnScreen(QWidget* window)
{
    if (window)
        new FirstShowFit(window);
}

} // namespace platform
