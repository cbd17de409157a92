#pragma once
// Shell: hands a link or a document to the desktop, which opens it with the program the user
// registered for its kind (a "mailto:" link: a new message in the mail program).

#include <QUrl>

namespace platform {

// Returns whether the desktop took it; shows nothing of its own and does not wait.
bool ShellExecute(const QUrl& file);

} // namespace platform
