#pragma once
// ToolkitLanguage: the language of the toolkit's own texts (the titles and buttons of its
// dialogs, message-box buttons, the standard context menus). Use() puts Qt's translation
// for a language (qtbase_<language>.qm from Qt's translations folder) in place of the one
// in use, and the widgets already open follow; with none for it (English, or the file
// missing or unreadable) the toolkit's built-in English texts come back.

#include <QString>

namespace platform {

class ToolkitLanguage {
public:
    // `language` is an ISO 639 code ("fr"); empty for the built-in texts. Answers whether
    // a translation is now in use.
    static bool Use(const QString& language);

    // Tests read the translations from a folder of their own; empty returns to Qt's.
    static void SetFolderForTesting(const QString& folder);
};

} // namespace platform
