#pragma once
// The one-line messages of a start on standard error: why the program cannot start
// on the display it was given, and what of its environment it set aside.

#include "platform/session/Display.h"
#include "platform/session/StartEnvironment.h"

#include <QByteArray>
#include <QString>

QString DisplayProblemLine(const platform::DisplayChoice& choice);

QString IgnoredValueLine(const platform::SetAside& dropped);
