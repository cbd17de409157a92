#pragma once
// WhenShown: acts once on the top-level window of a name when it shows and the window system
// has exposed it, inside whatever modal loop shows it. Unlike ModalPoller it does not wait for
// the window to be active, which a compositor without a seat never makes it. A window that
// never comes leaves Seen() false and the modal window that is up closed, so no test hangs.

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace platform::testing {

// The visible top-level window of that name, if there is one.
inline QWidget* ShownTopLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

class WhenShown : public QObject {
public:
    WhenShown(QString name, std::function<void(QWidget*)> act, int timeoutMs = 10000)
        : m_name(std::move(name)), m_act(std::move(act))
    {
        m_clock.start();
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this, timeoutMs] {
            QWidget* w = ShownTopLevel(m_name);
            if (w && w->windowHandle() && w->windowHandle()->isExposed()) {
                m_timer.stop();
                m_seen = true;
                m_act(w);
            } else if (m_clock.elapsed() > timeoutMs) {
                m_timer.stop();
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
            }
        });
        m_timer.start();
    }
    bool Seen() const { return m_seen; }

private:
    QString m_name;
    std::function<void(QWidget*)> m_act;
    QElapsedTimer m_clock;
    QTimer m_timer;
    bool m_seen = false;
};

} // namespace platform::testing
