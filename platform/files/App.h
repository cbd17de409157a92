#pragma once
// App: the running program as the platform describes it. Path() is the folder that
// holds the executable, without a trailing separator except at the root ("/").
// Tests point it at a folder of their own with SetPathForTesting, so nothing a test
// does ever lands beside a test binary; an empty folder returns to the real one.
// Installed() and UserConfigFolder() tell an installed program from a portable copy
// and where the former keeps a user's settings, creating nothing; CreateUserFolder()
// makes that folder, only where no other user can change it.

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

    // The folder of the effective user's settings for `program`. The home is $HOME when
    // the effective user owns it; when another user does (root run with a user's
    // environment kept, as by sudo -E), it is the effective user's own home from the
    // password database, so that nothing lands in the other user's home. With no
    // absolute HOME, it is /nonexistent (the home of users who have none), which is
    // never created, so a file there fails like any that cannot be created. The folder
    // is $XDG_CONFIG_HOME/program when that variable is absolute and lies within that
    // home, or when its nearest existing level (itself, once made) is a folder of the
    // effective user's own; any other value (unset, relative, or pointing into a
    // folder or home of another user's) gives home/.config/program.
    static QString UserConfigFolder(const QString& program);

    // Makes `folder`, a settings folder as UserConfigFolder gives it, ready for a file
    // of the effective user's. Every level from the home (or, for an XDG_CONFIG_HOME
    // outside the home, from its nearest existing level) down to `folder` must be a folder of the
    // effective user's own that others may not write (group- or world-writable without
    // the sticky bit), each level below the home no link; the home itself must exist.
    // Missing levels are made 0700 whatever the umask, and `folder` itself, when
    // looser, is tightened to 0700. Raises RuntimeError with the errno of the failing
    // step (EPERM for a level of another user's, one open to others, or a folder
    // outside the settings; ELOOP for a link); nothing is made below a level that fails.
    static void CreateUserFolder(const QString& folder);
};

} // namespace platform
