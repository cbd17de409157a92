#pragma once
// XKeys: presses keys through the X server, as a keyboard does (xdotool, over the XTEST
// extension), so they reach the window that has the X input focus by the way of the
// server and Qt's own event handling. Empty when done, else why not (no xdotool, or it failed).

#include <QProcess>
#include <QString>
#include <QStringList>

namespace platform::testing {

// `keys` are X key names ("Down", "Return", "KP_Enter", "space"), pressed and released in turn.
inline QString PressXKeys(const QStringList& keys)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                      QStringLiteral("30")} + keys);
    if (!tool.waitForStarted(5000))
        return QStringLiteral("xdotool does not start (is it installed?)");
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QStringLiteral("xdotool failed: ") + QString::fromLocal8Bit(tool.readAll());
    return {};
}

} // namespace platform::testing
