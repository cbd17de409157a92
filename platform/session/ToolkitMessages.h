#pragma once
// ToolkitMessages: while the program starts, holds what the toolkit prints, and turns a
// message that would end the process (qFatal: a platform plugin that cannot open its
// device, say) into the caller's one line on standard error and exit status 1, with no core
// and none of the held messages. Released, the held messages go out unchanged, through Qt's
// own handler, as do all later ones.

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

// Install before the application object is constructed. `line` words Qt's fatal message
// (without the newline); it runs once, on the thread that failed, and the process ends after.
void HoldToolkitMessages(std::function<QByteArray(const QString& message)> line);

// Gives the messages back to Qt's handler, the held ones first.
void ReleaseToolkitMessages();

} // namespace platform
