#pragma once
// ModalPoller: for tests of windows that run a modal loop. It waits (with a
// timeout) until the expected dialog really is the active modal widget and the
// active window, then acts on it. If the dialog never comes, Seen() stays false and
// any modal widget that is up is closed, so a failing test never hangs.

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace platform::testing {

class ModalPoller : public QObject {
public:
    using Match = std::function<bool(QWidget*)>;
    using Act = std::function<void(QWidget*)>;

    ModalPoller(Match match, Act act, int timeoutMs = 5000)
        : m_match(std::move(match)), m_act(std::move(act)), m_timeoutMs(timeoutMs)
    {
        m_clock.start();
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    // Waits for the dialog whose objectName is `name`.
    static Match Named(const QString& name)
    {
        return [name](QWidget* w) { return w->objectName() == name; };
    }

    bool Seen() const { return m_seen; }
    bool TimedOut() const { return m_timedOut; }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // Acted on once it is the active window too, so the keyboard already reaches it.
        if (modal && modal->isVisible() && modal->isActiveWindow() && m_match(modal)) {
            m_timer.stop();
            m_seen = true;
            m_act(modal);
            return;
        }
        if (m_clock.elapsed() > m_timeoutMs) {
            m_timer.stop();
            m_timedOut = true;
            if (modal)
                modal->close();
        }
    }

    Match m_match;
    Act m_act;
    int m_timeoutMs;
    QElapsedTimer m_clock;
    QTimer m_timer;
    bool m_seen = false;
    bool m_timedOut = false;
};

} // namespace platform::testing
