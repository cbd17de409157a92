#pragma once
// The one-line messages of a start on standard error: why the program cannot start
// on the display it was given, what of its environment it set aside, and the toolkit's
// own message that ended a start.

#include "platform/session/Display.h"
#include "platform/session/StartEnvironment.h"

#include <QByteArray>
#include <QString>

QString DisplayProblemLine(const platform::DisplayChoice& choice);

QString IgnoredValueLine(const platform::SetAside& dropped);

// Qt's fatal message, of which the first line is given, ended the start on `platform`.
QString ToolkitStoppedLine(const QByteArray& platform, const QString& message);
