#pragma once
// App: where the running program lies and where a user's settings go. Path() is the
// executable's folder; Installed() tells an installed program from a portable copy;
// UserConfigFolder() names the settings folder, which only CreateUserFolder() makes.

#include <QString>

namespace platform {

class App {
public:
    // Without a trailing separator except at the root ("/").
    static QString Path();

    // Points Path() at a test's own folder, so nothing a test does lands beside a test
    // binary; an empty folder returns to the real one.
    static void SetPathForTesting(const QString& folder);

    // True when `marker`, a path relative to Path() such as "../share/applications/x.desktop",
    // names an existing file: the executable lies in the bin folder of an installed prefix.
    static bool Installed(const QString& marker);

    // The effective user's settings folder for `program`, creating nothing. The home is
    // $HOME when the effective user owns it, else that user's home from the password
    // database (so root run with sudo -E writes nothing in another user's home), and
    // /nonexistent, never created, without an absolute HOME. The folder is
    // $XDG_CONFIG_HOME/program when that is absolute and lies within the home or its nearest
    // existing level is a folder of the effective user's own; else home/.config/program.
    static QString UserConfigFolder(const QString& program);

    // Makes `folder` (as UserConfigFolder gives it) ready for a file of the effective user's.
    // Every level from the home (or an outside XDG_CONFIG_HOME's nearest existing level)
    // down must be the effective user's own and closed to others (group- or world-writable
    // only with the sticky bit), each below the home no link; the home itself must exist.
    // Missing levels are made 0700 whatever the umask, and a looser `folder` is tightened
    // to 0700. Raises RuntimeError with the failing step's errno (EPERM for a level of
    // another user's, one open to others, or a folder outside the settings; ELOOP for a
    // link); nothing is made below a level that fails.
    static void CreateUserFolder(const QString& folder);
};

} // namespace platform
