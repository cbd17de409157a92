#pragma once
// XKeys: presses keys, or types a text, through the X server, as a keyboard does (xdotool, over
// the XTEST extension), so they reach the window that has the X input focus by the way of the
// server and Qt's own event handling. Empty when done, else why not (no xdotool, or it failed).

#include <QProcess>
#include <QString>
#include <QStringList>

namespace platform::testing {

inline QString RunXdotool(const QString& command, const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral("xdotool"), QStringList{command, QStringLiteral("--delay"), QStringLiteral("30")}
                                              + arguments);
    if (!tool.waitForStarted(5000))
        return QStringLiteral("xdotool does not start (is it installed?)");
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QStringLiteral("xdotool failed: ") + QString::fromLocal8Bit(tool.readAll());
    return {};
}

// `keys` are X key names ("Down", "Return", "KP_Enter", "space", "ctrl+c"), pressed and released in turn.
inline QString PressXKeys(const QStringList& keys)
{
    return RunXdotool(QStringLiteral("key"), keys);
}

// Each character of `text` as the key that makes it.
inline QString TypeXText(const QString& text)
{
    return RunXdotool(QStringLiteral("type"), {text});
}

} // namespace platform::testing
