#pragma once
// TopLevels: the top-level windows of a given objectName, for tests of code that opens
// its windows by itself. DeleteTopLevels deletes those of the given names, guarded since
// deleting one window may delete others (its menus are top-level widgets too).

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <initializer_list>

namespace platform::testing {

inline QList<QWidget*> TopLevels(const char* name)
{
    QList<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name))
            found.append(w);
    return found;
}

// The one window of that name, nullptr when there is none or more than one.
template <typename T = QWidget>
T* TheOnly(const char* name)
{
    const QList<QWidget*> found = TopLevels(name);
    return found.size() == 1 ? qobject_cast<T*>(found.first()) : nullptr;
}

// Deletes them, then runs the deletions they posted.
inline void DeleteTopLevels(std::initializer_list<const char*> names)
{
    QList<QPointer<QWidget>> windows;
    for (const char* name : names)
        for (QWidget* w : TopLevels(name))
            windows.append(w);
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace platform::testing
