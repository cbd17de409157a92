#pragma once
// ConsoleMessages: collects what Qt would print on the console (warnings and worse)
// from its construction until Stop() or its end, so a test can prove a normal use of
// a window prints nothing. The previous handler is always put back.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace platform::testing {

class ConsoleMessages {
public:
    ConsoleMessages()
    {
        Collected().clear();
        m_previous = qInstallMessageHandler(&Collect);
    }
    ~ConsoleMessages() { Stop(); }
    ConsoleMessages(const ConsoleMessages&) = delete;
    ConsoleMessages& operator=(const ConsoleMessages&) = delete;

    void Stop()
    {
        if (m_active)
            qInstallMessageHandler(m_previous);
        m_active = false;
    }

    bool isEmpty() const { return Collected().isEmpty(); }
    QString Text() const { return Collected().join(QLatin1Char('\n')); }

private:
    static QStringList& Collected()
    {
        static QStringList messages;
        return messages;
    }
    static void Collect(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtDebugMsg)
            Collected() << message;
    }

    QtMessageHandler m_previous = nullptr;
    bool m_active = true;
};

} // namespace platform::testing
