#pragma once
// Named: gives a control its name as objectName on creation, so that windows read as
// their layout tables and tests find every control with findChild.

#include <QLatin1String>
#include <QObject>

namespace widgets {

template <typename T>
T* Named(T* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace widgets
