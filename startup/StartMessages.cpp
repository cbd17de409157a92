/*
 * Puts a start's failures and dropped settings into English sentences, each function turning its
 * arguments into a QString without printing or keeping state. Text that came from the environment
 * as bytes is decoded with the locale's 8-bit codec before it goes into the sentence. No line
 * break is appended to a result.
 */
#include "startup/StartMessages.h"

using platform::DisplayProblem;

// Gives the null string for DisplayProblem::None. The switch has no default, so a new enumerator
// without a case of its own also falls through to that empty result.
QString DisplayProblemLine(const platform::DisplayChoice& choice)
{
    const QString name = QString::fromLocal8Bit(choice.Name);
    switch (choice.Problem) {
    case DisplayProblem::None:
        break;
    case DisplayProblem::NoDisplay:
        return QStringLiteral("Quillmark needs a graphical display, and none is set (DISPLAY is empty).");
    case DisplayProblem::Unreachable:
        return QStringLiteral("Quillmark cannot reach the display \"%1\".").arg(name);
    case DisplayProblem::Silent:
        return QStringLiteral("Quillmark cannot use the display \"%1\": it took the connection but did not answer "
                              "within %2 seconds.")
            .arg(name)
            .arg(platform::kDisplayAnswerSeconds);
    case DisplayProblem::NoScreen:
        return QStringLiteral("Quillmark cannot use the display \"%1\": its X server has no such screen.").arg(name);
    case DisplayProblem::WaylandWithoutPlugin:
        return QStringLiteral("Quillmark cannot run on the Wayland display \"%1\": Qt's Wayland plugin is not "
                              "installed (Debian package qt6-wayland).")
            .arg(name);
    // No display name goes in here: the sentence has no marker, so choice.Name plays no part.
    case DisplayProblem::NamedWaylandWithoutPlugin:
        return QStringLiteral("Quillmark cannot run on Wayland as QT_QPA_PLATFORM asks: Qt's Wayland plugin "
                              "is not installed.");
    case DisplayProblem::WaylandUnreachable:
        return QStringLiteral("Quillmark cannot reach the Wayland display \"%1\".").arg(name);
    case DisplayProblem::WaylandSilent:
        return QStringLiteral("Quillmark cannot use the Wayland display \"%1\": it did not answer within %2 seconds.")
            .arg(name)
            .arg(platform::kDisplayAnswerSeconds);
    case DisplayProblem::NoPlatformPlugin:
        return QStringLiteral("Quillmark cannot run on the platform \"%1\" that QT_QPA_PLATFORM names: no Qt "
                              "plugin provides it.")
            .arg(name);
    }
    return QString();
}

// Needs a non-null Variable. A variable X of the Number form, set to "abc" and with bounds 1 and
// 4, gives: Quillmark ignores X="abc": the scale must be a number from 1 to 4.
QString IgnoredValueLine(const platform::SetAside& dropped)
{
    const char* rule = "";
    switch (dropped.Variable->Form) {
    case platform::ToolkitSize::Number:
        rule = "the scale must be a number";
        break;
    case platform::ToolkitSize::NumberList:
        rule = "each scale must be a number";
        break;
    case platform::ToolkitSize::WholeNumber:
        rule = "the resolution must be a whole number";
        break;
    }
    // In one pass, so that a value holding "%4" stays as typed.
    return QStringLiteral("Quillmark ignores %1=\"%2\": %3 from %4 to %5.")
        .arg(QLatin1String(dropped.Variable->Name), QString::fromLocal8Bit(dropped.Value), QLatin1String(rule),
             QString::number(dropped.Variable->Smallest), QString::number(dropped.Variable->Largest));
}

QString ToolkitStoppedLine(const QByteArray& platform, const QString& message)
{
    // Only the text before the first line feed is kept, so "a\nb" gives "a"; trimming then drops a
    // carriage return or blanks at its ends.
    return QStringLiteral("Quillmark cannot start on the platform \"%1\": Qt stopped with \"%2\".")
        .arg(QString::fromLocal8Bit(platform), message.section(QLatin1Char('\n'), 0, 0).trimmed());
}
