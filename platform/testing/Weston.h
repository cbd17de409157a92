/*
 * The constructor does the work in a fixed order: it finds the executable, prepares the runtime
 * folder, starts the process and polls until the socket file exists. A step that fails leaves its
 * message in m_problem and returns, so read Problem() before relying on Environment(), which gains
 * WAYLAND_DISPLAY only in the last step.
 */
#pragma once
// Weston: a headless Wayland compositor for one test, on a socket of its own in a
// runtime folder of its own; the destructor stops it. Environment() is the test's own
// with XDG_RUNTIME_DIR and WAYLAND_DISPLAY naming it. Problem() is empty once it answers.

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

namespace platform::testing {

class Weston {
public:
    // A bare name, which Wayland clients resolve against XDG_RUNTIME_DIR, so two instances with
    // different folders do not collide.
    static constexpr const char* Socket = "quillmark-wayland";

    Weston()
    {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty()) {
            m_problem = QStringLiteral("Weston is not installed (packages-test.txt lists it)");
            return;
        }
        if (!m_runtime.isValid()
            || !QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            m_problem = QStringLiteral("no runtime folder for Weston");
            return;
        }
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_compositor.setProcessEnvironment(m_environment);
        m_compositor.start(weston, {QStringLiteral("--backend=headless-backend.so"),
                                    QStringLiteral("--socket=") + QLatin1String(Socket), QStringLiteral("--idle-time=0")});
        if (!m_compositor.waitForStarted()) {
            m_problem = QStringLiteral("Weston did not start");
            return;
        }
        // A started process has not yet created its socket, so the file is polled for about every
        // 20 ms, up to 10 seconds.
        const QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(m_runtime.filePath(QLatin1String(Socket)))) {
            if (deadline.hasExpired() || m_compositor.state() == QProcess::NotRunning) {
                m_problem = QStringLiteral("Weston made no socket: ") + QString::fromLocal8Bit(m_compositor.readAllStandardError());
                return;
            }
            QThread::msleep(20);
        }
        // Added after the compositor received its copy of the environment, so this entry reaches
        // only those who call Environment().
        m_environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(Socket));
    }
    ~Weston()
    {
        if (m_compositor.state() == QProcess::NotRunning)
            return;
        m_compositor.terminate();
        // A polite stop gets 5 seconds before the kill; the second wait then reaps the process.
        if (!m_compositor.waitForFinished(5000)) {
            m_compositor.kill();
            m_compositor.waitForFinished();
        }
    }
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    QString Problem() const { return m_problem; }
    QProcessEnvironment Environment() const { return m_environment; }

private:
    // Declared before m_compositor, so it is destroyed after it and the folder outlives the
    // process.
    QTemporaryDir m_runtime;
    QProcess m_compositor;
    QProcessEnvironment m_environment;
    QString m_problem;
};

} // namespace platform::testing
