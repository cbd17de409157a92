#include "Display.h"

#include <QByteArray>
#include <QLibrary>
#include <QtGlobal>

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

} // namespace

QString DisplayProblem()
{
    const QByteArray platformName = qgetenv("QT_QPA_PLATFORM");
    if (!platformName.isEmpty() && !platformName.startsWith("xcb"))
        return QString();
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        if (platformName.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            return QString();
        return QStringLiteral("Quillmark needs a graphical display, and none is set (DISPLAY is empty).");
    }
    if (!CanConnectToX(display))
        return QStringLiteral("Quillmark cannot reach the display \"%1\".").arg(QString::fromLocal8Bit(display));
    return QString();
}

} // namespace platform
