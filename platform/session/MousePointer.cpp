/*
 * Turns one pointer setting into a Qt override cursor, and remembers the value set so it can be
 * read back.
 */
#include "platform/session/MousePointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform::Screen {

namespace {

MousePointerConstants g_pointer = Default;

Qt::CursorShape Shape(MousePointerConstants pointer)
{
    return pointer == Hourglass ? Qt::WaitCursor : Qt::ArrowCursor;
}

} // namespace

void SetMousePointer(MousePointerConstants pointer)
{
    // Qt keeps a stack of override pointers; this pointer is a single setting.
    if (pointer == Default) {
        // Each restore pops one entry, so this also clears overrides pushed by other code.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    } else if (QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(QCursor(Shape(pointer)));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(Shape(pointer)));
    }
    g_pointer = pointer;
}

MousePointerConstants MousePointer()
{
    // With the override stack emptied elsewhere, g_pointer may still hold Hourglass, so Qt's state
    // decides.
    return QGuiApplication::overrideCursor() ? g_pointer : Default;
}

} // namespace platform::Screen
