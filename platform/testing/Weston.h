#pragma once
// Weston: a headless Wayland compositor for one test, on a socket of its own in a
// runtime folder of its own; the destructor stops it. Environment() is the test's own
// with XDG_RUNTIME_DIR and WAYLAND_DISPLAY naming it. Problem() is empty once it answers.
// Run() starts a Qt program as its client, logging the client's side of the protocol, and
// WaylandParents() reads from that log which window was given which parent.

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

namespace platform::testing {

struct ClientRun {
    bool finished = false; // exited by itself within the time given
    int exitCode = -1;
    QString output;
    QString errors; // the protocol log among them
};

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

    // `program` on Qt's Wayland platform as a client of this compositor, with WAYLAND_DEBUG's
    // log of every request it sends and event it receives on its standard error.
    ClientRun Run(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& extra = QProcessEnvironment(), int timeoutMs = 60000) const
    {
        ClientRun run;
        QProcessEnvironment environment = m_environment;
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        environment.remove(QStringLiteral("DISPLAY"));
        for (const QString& name : extra.keys())
            environment.insert(name, extra.value(name));
        // In the sanitizer run, a client on Wayland exits with 128 bytes that a graphics library
        // it loads and unloads again allocated: their frames name no module, so no suppression
        // can single them out. The client's own leaks are checked by its X11 rows.
        // (Only a sanitizer build reads the variable.)
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        QProcess client;
        client.setProcessEnvironment(environment);
        client.start(program, arguments);
        run.finished = client.waitForFinished(timeoutMs);
        if (!run.finished) {
            client.kill();
            client.waitForFinished();
        }
        run.exitCode = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
        run.output = QString::fromLocal8Bit(client.readAllStandardOutput());
        run.errors = QString::fromLocal8Bit(client.readAllStandardError());
        return run;
    }

private:
    // Declared before m_compositor, so it is destroyed after it and the folder outlives the
    // process.
    QTemporaryDir m_runtime;
    QProcess m_compositor;
    QProcessEnvironment m_environment;
    QString m_problem;
};

// Each window's title paired with the title its parent had when the client named it,
// from a WAYLAND_DEBUG=client log, in the order the parents were set. A window set
// without a parent, or whose parent had no title, pairs with an empty title.
inline QList<QPair<QString, QString>> WaylandParents(const QString& log)
{
    static const QRegularExpression request(
        QStringLiteral(R"re(-> xdg_toplevel@(\d+)\.(set_title\("(.*)"\)|set_parent\((?:xdg_toplevel@(\d+)|nil)\)))re"));
    QHash<QString, QString> titles;   // of each toplevel, as last set
    QList<QPair<QString, QString>> parents;
    QHash<QString, qsizetype> waiting; // a toplevel whose own title comes after its parent
    for (const QString& line : log.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = request.match(line);
        if (!m.hasMatch())
            continue;
        const QString id = m.captured(1);
        if (m.captured(2).startsWith(QLatin1String("set_title"))) {
            titles[id] = m.captured(3);
            if (const auto it = waiting.find(id); it != waiting.end()) {
                parents[*it].first = m.captured(3);
                waiting.erase(it);
            }
            continue;
        }
        // An id may be used again once its window is gone: its title is that of the new one.
        titles.remove(id);
        waiting[id] = parents.size();
        parents.append({QString(), titles.value(m.captured(4))});
    }
    return parents;
}

} // namespace platform::testing
