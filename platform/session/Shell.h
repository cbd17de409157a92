#pragma once
// Shell: hands a link or a document to the desktop, which opens it with the
// program the user registered for its kind (a "mailto:" link opens a new message
// in the mail program). Returns whether the desktop took it; shows nothing of
// its own and does not wait for the program it starts.

#include <QUrl>

namespace platform {

bool ShellExecute(const QUrl& file);

} // namespace platform
