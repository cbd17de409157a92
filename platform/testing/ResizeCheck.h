#pragma once
// ResizeCheck: for windows whose controls keep their places whatever the window's size.
// MovedOnResize resizes the window to each size in turn and names the first control
// that moved, with its place before and after; it is empty when none moved.

#include "platform/testing/Child.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <QtTest>

namespace platform::testing {

inline QString MovedOnResize(QWidget* window, const QList<const char*>& controls, const QList<QSize>& sizes)
{
    QList<QRect> before;
    for (const char* name : controls)
        before << Child(window, name)->geometry();
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    for (const QSize& size : sizes) {
        window->resize(size);
        QTest::qWait(20);
        for (int i = 0; i < controls.size(); ++i) {
            const QRect now = Child(window, controls[i])->geometry();
            if (now != before[i])
                return QStringLiteral("%1 at %2, was at %3, once the window is %4x%5")
                    .arg(QLatin1String(controls[i]), text(now), text(before[i]))
                    .arg(size.width())
                    .arg(size.height());
        }
    }
    return {};
}

} // namespace platform::testing
