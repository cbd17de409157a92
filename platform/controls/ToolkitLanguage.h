#pragma once
// ToolkitLanguage: the language of the toolkit's own texts (its dialogs' titles and buttons,
// message-box buttons, the standard context menus), from Qt's own translations; the widgets
// already open follow.

#include <QString>

namespace platform {

class ToolkitLanguage {
public:
    // `language` is an ISO 639 code ("fr"): qtbase_<language>.qm from Qt's translations folder
    // replaces the one in use. Empty, English, or the file missing or unreadable: the built-in
    // English texts. Answers whether a translation is now in use.
    static bool Use(const QString& language);

    // Tests read the translations from a folder of their own; empty returns to Qt's.
    static void SetFolderForTesting(const QString& folder);
};

} // namespace platform
