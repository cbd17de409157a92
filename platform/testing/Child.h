#pragma once
// Child: the child of a window found by its objectName, for tests that drive a window
// through its controls. A missing child (or window) stops the test program with the
// name it looked for, since every later step would only crash on it.

#include <QObject>
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace platform::testing {

template <typename T = QWidget>
T* Child(const QObject* window, const char* name)
{
    T* found = window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!found)
        qFatal("no child %s", name);
    return found;
}

} // namespace platform::testing
