#pragma once
// HiddenFolder: the command line that runs a program with one folder of the system
// seen empty (an empty tmpfs mounted over it in a mount namespace of the program's
// own), so a test can run the real program as if a package were not installed,
// without uninstalling it. Root needs nothing more; an ordinary user needs user
// namespaces (Unavailable() then says why not).

#include <QProcess>
#include <QString>
#include <QStringList>

#include <unistd.h>

namespace platform::testing {

class HiddenFolder {
public:
    explicit HiddenFolder(const QString& folder)
        : m_folder(folder)
    {
    }

    // What to put before a program and its arguments to run it so (through unshare(1)).
    QStringList Wrapper() const
    {
        QStringList command{QStringLiteral("unshare"), QStringLiteral("--mount"), QStringLiteral("--propagation"),
                            QStringLiteral("private")};
        if (::geteuid() != 0)
            command << QStringLiteral("--map-root-user");
        command << QStringLiteral("--") << QStringLiteral("sh") << QStringLiteral("-c")
                << QStringLiteral("mount -t tmpfs -o ro,mode=755 none \"$0\" && exec \"$@\"") << m_folder;
        return command;
    }

    // Why the folder cannot be hidden here; empty when it can.
    QString Unavailable() const
    {
        QProcess probe;
        QStringList command = Wrapper() << QStringLiteral("true");
        probe.start(command.takeFirst(), command);
        if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            return QStringLiteral("cannot mount over %1 in a namespace of its own: %2")
                .arg(m_folder, QString::fromLocal8Bit(probe.readAllStandardError()).trimmed());
        return QString();
    }

private:
    QString m_folder;
};

} // namespace platform::testing
