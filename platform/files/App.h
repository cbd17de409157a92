#pragma once
// App: the running program as the platform describes it. Path() is the folder that
// holds the executable, without a trailing separator except at the root ("/").
// Tests point it at a folder of their own with SetPathForTesting, so nothing a test
// does ever lands beside a test binary; an empty folder returns to the real one.
// Installed() and UserConfigFolder() tell an installed program from a portable copy
// and where the former keeps a user's settings; they create nothing.

#include <QString>

namespace platform {

class App {
public:
    static QString Path();

    static void SetPathForTesting(const QString& folder);

    // True when `marker`, a path relative to Path() such as
    // "../share/applications/x.desktop", names an existing file: the executable lies in
    // the bin folder of a prefix that holds the program's installed data, wherever
    // that prefix was put.
    static bool Installed(const QString& marker);

    // The folder of this user's settings for `program`: $XDG_CONFIG_HOME/program when
    // that variable is an absolute path, else $HOME/.config/program. With no absolute
    // HOME either, a folder under /nonexistent (the home of users who have none), which
    // is never created, so a file there cannot be created like any unwritable one.
    static QString UserConfigFolder(const QString& program);

    // Creates `folder` and any missing parents with mode 0700, as the XDG rules ask of
    // a settings folder. Answers whether the folder exists afterwards; a failure is
    // left for the write that follows to report with the system's reason.
    static bool CreateUserFolder(const QString& folder);
};

} // namespace platform
