#pragma once
// App: where the running program lies and where a user's settings go. Path() is the
// executable's folder, or nothing when it cannot be named; Installed() tells an installed
// program from a portable copy; UserConfigFolder() names the settings folder, which only
// OpenUserFolder() makes, walking it level by level from descriptors it has checked.

#include <QString>

namespace platform {

class App {
public:
    // Without a trailing separator except at the root ("/"). Empty when the folder cannot
    // be named (Qt 6.4 turns a name that is not UTF-8 into another one): never a guess.
    static QString Path();

    // Points Path() at a test's own folder, so nothing a test does lands beside a test
    // binary; an empty folder returns to the real one.
    static void SetPathForTesting(const QString& folder);

    // True when `marker`, a path relative to Path() such as "../share/applications/x.desktop",
    // names an existing file: the executable lies in the bin folder of an installed prefix.
    // False when Path() is empty.
    static bool Installed(const QString& marker);

    // The effective user's settings folder for `program`, creating nothing. The home is
    // $HOME when it is the effective user's own folder reached from "/" through trusted
    // levels (see OpenUserFolder), else that user's home from the password database (so
    // root run with sudo -E writes nothing in another user's home), and /nonexistent,
    // never created, without an absolute HOME. The folder is $XDG_CONFIG_HOME/program
    // when that is absolute and lies within the home or its nearest existing level is a
    // folder of the effective user's own reached the same way; else home/.config/program.
    static QString UserConfigFolder(const QString& program);

    // Makes `folder` (as UserConfigFolder gives it) ready for a file of the effective user's
    // and answers a descriptor of it (O_CLOEXEC) that the caller closes: the very folder
    // checked, whatever a path names by then. Every level is opened from the one above
    // without following a link. Above the home (or an outside XDG_CONFIG_HOME's nearest
    // existing level) each must be the user's or root's and closed to others (the sticky
    // bit allowed); from there down the user's own and closed to others. A link on the way
    // is followed only when it and the folder holding it are the user's or root's and the
    // folder is writable by nobody else; `folder` itself is never a link. Missing levels are
    // made 0700 whatever the umask, and a looser `folder` is tightened to 0700, both on
    // their descriptors. Raises RuntimeError with the failing step's errno (EPERM for a
    // level of another user's, one open to others, or a folder outside the settings; ELOOP
    // for a link refused); nothing is made below a level that fails.
    static int OpenUserFolder(const QString& folder);

    // OpenUserFolder with the descriptor closed.
    static void CreateUserFolder(const QString& folder);
};

} // namespace platform
