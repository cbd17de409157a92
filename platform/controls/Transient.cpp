#include "platform/controls/Transient.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace platform {

void NameOwnerToWindowManager(QWidget* window)
{
    QWidget* parent = window->parentWidget();
    // The offscreen platform answers as X11 too, with no connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!parent || !c || !window->isWindow() || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const auto owner = xcb_window_t(parent->window()->winId());
    // Sent with the map request just made, so a window manager that reads the window's
    // properties as it maps it already sees its owner.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &owner);
    xcb_flush(c);
}

} // namespace platform
