#include "Placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

int FitAlong(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return areaStart;
    return qBound(areaStart, start, areaStart + areaLength - length);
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
        // Before the first mapping the frame is known only where the window system
        // reported it for an earlier window; without a window manager it is the client area.
        const QRect frame = window->frameGeometry();
        const QScreen* screen = ScreenFor(frame);
        if (!screen)
            return;
        const QRect fitted = FitInside(frame, screen->availableGeometry());
        if (fitted.topLeft() != frame.topLeft())
            window->move(window->pos() + (fitted.topLeft() - frame.topLeft()));
    }
};

} // namespace

QRect FitInside(const QRect& frame, const QRect& available)
{
    return QRect(FitAlong(frame.left(), frame.width(), available.left(), available.width()),
                 FitAlong(frame.top(), frame.height(), available.top(), available.height()), frame.width(),
                 frame.height());
}

void KeepOnScreen(QWidget* window)
{
    if (window)
        new FirstShowFit(window);
}

} // namespace platform
