#pragma once
// SilentDisplay: an X display that takes every connection and never answers, on a
// display number of its own (/tmp/.X11-unix/X<n>, which exists under xvfb-run). It
// accepts from the event loop, so run one (QTRY_*) while the client starts. Display()
// is what DISPLAY must hold; Accepted() how many clients came.
// SilentSocket: the same at a path of the caller's (a Wayland socket, say), or, Full, one
// whose backlog is filled by its own connections and which never accepts, so that a
// client's connect() cannot complete at all.

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSocketNotifier>
#include <QString>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::testing {

class SilentDisplay {
public:
    SilentDisplay()
    {
        for (int n = 7741; n < 7841 && m_listening < 0; ++n) {
            const QString path = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (QFileInfo::exists(path))
                continue;
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(path);
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                return;
            if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
                ::close(fd);
                continue;
            }
            m_listening = fd;
            m_path = name;
            m_display = QStringLiteral(":%1").arg(n);
        }
        if (m_listening < 0)
            return;
        m_notifier = std::make_unique<QSocketNotifier>(m_listening, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
            const int client = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                m_clients << client;
        });
    }
    ~SilentDisplay()
    {
        m_notifier.reset();
        for (int client : m_clients)
            ::close(client);
        if (m_listening >= 0) {
            ::close(m_listening);
            ::unlink(m_path.constData());
        }
    }
    SilentDisplay(const SilentDisplay&) = delete;
    SilentDisplay& operator=(const SilentDisplay&) = delete;

    bool IsListening() const { return m_listening >= 0; }
    QString Display() const { return m_display; }
    int Accepted() const { return int(m_clients.size()); }

private:
    int m_listening = -1;
    QByteArray m_path;
    QString m_display;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QList<int> m_clients;
};

class SilentSocket {
public:
    enum Kind { Accepting, Full };

    SilentSocket(const QString& path, Kind kind) : m_path(QFile::encodeName(path))
    {
        sockaddr_un address{};
        if (m_path.size() >= int(sizeof address.sun_path))
            return;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, m_path.constData(), size_t(m_path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
            || ::listen(fd, kind == Full ? 0 : 8) != 0) {
            ::close(fd);
            return;
        }
        m_listening = fd;
        if (kind == Full) {
            // Queued until the kernel refuses one more: the backlog is then full.
            for (int i = 0; i < 64; ++i) {
                const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
                if (client < 0)
                    break;
                if (::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                    m_full = errno == EAGAIN;
                    ::close(client);
                    break;
                }
                m_clients << client;
            }
            return;
        }
        m_notifier = std::make_unique<QSocketNotifier>(m_listening, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
            const int client = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                m_clients << client;
        });
    }
    ~SilentSocket()
    {
        m_notifier.reset();
        for (int client : m_clients)
            ::close(client);
        if (m_listening >= 0) {
            ::close(m_listening);
            ::unlink(m_path.constData());
        }
    }
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;

    // Listening, and for Full, with its backlog shown to be full.
    bool IsReady() const { return m_listening >= 0 && (m_notifier || m_full); }

private:
    QByteArray m_path;
    int m_listening = -1;
    bool m_full = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QList<int> m_clients;
};

} // namespace platform::testing
