#pragma once
// TabChain: the names of the controls that Tab visits, in order, starting at `first`.

#include <QStringList>
#include <QWidget>

namespace platform::testing {

inline QStringList TabChain(QWidget* first)
{
    QStringList chain;
    QWidget* w = first;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first);
    return chain;
}

} // namespace platform::testing
