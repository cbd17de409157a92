/*
 * Checks through Qt Test what App answers for the program's folder, for an installed or a portable
 * copy, and for the user's settings folder, and how it makes that folder. Most tests are driven by
 * a table: a function ending in _data fills rows, and its namesake runs once for each of them,
 * fetching the columns by name. File tests build a temporary folder, point the path override or
 * the environment into it, call App, and then compare the answer and often the folder tree as
 * well. The path override outlives a call, so it is cleared after each run. Rows that need a
 * second user's folders run only as root and are skipped otherwise.
 */
#include "platform/files/App.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/RaisedError.h"
#include "platform/testing/ScopedEnv.h"
#include "platform/testing/Unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <QDeadlineTimer>

#include <csignal>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::App;
using platform::testing::ScopedEnv;

class TestApp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each row, also when a failed check has left the test early. Without
    // it the folder set by installed(), deleted with its QTemporaryDir, would still be App's path
    // in the next test.
    void cleanup() { App::SetPathForTesting(QString()); }

    void path_isTheExecutablesFolder();
    void path_forTesting_data();
    void path_forTesting();
    void installed_data();
    void installed();
    void userConfigFolder_data();
    void userConfigFolder();
    void createUserFolder_data();
    void createUserFolder();
    void createUserFolder_linkSwappedMeanwhile_data();
    void createUserFolder_linkSwappedMeanwhile();
};

void TestApp::path_isTheExecutablesFolder()
{
    const QString path = App::Path();
    QCOMPARE(path, QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
    // A relative name is joined to this path with a separator of its own, so the path must not
    // bring one.
    QVERIFY(!path.endsWith(QLatin1Char('/')));
}

void TestApp::path_forTesting_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain folder") << "/tmp/x" << "/tmp/x";
    QTest::newRow("trailing separator dropped") << "/tmp/x/" << "/tmp/x";
    // Dropping the separator here as well would leave an empty text, which is the value that ends
    // the override.
    QTest::newRow("root keeps its separator") << "/" << "/";
}

void TestApp::path_forTesting()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    // Taken before the override is set, so that the last comparison can tell that the empty text
    // brought the real folder back and did not become the path itself.
    const QString real = App::Path();
    App::SetPathForTesting(folder);
    QCOMPARE(App::Path(), path);
    App::SetPathForTesting(QString());
    QCOMPARE(App::Path(), real);
}

void TestApp::installed_data()
{
    QTest::addColumn<QString>("marker"); // created under the temporary folder; empty: none
    QTest::addColumn<bool>("installed");
    QTest::newRow("marker in the prefix") << "share/applications/x.desktop" << true;
    QTest::newRow("no marker: a portable copy") << "" << false;
    // The trailing slash makes installed() create a folder of that name: something existing at the
    // marker's path is not enough, it has to be a file.
    QTest::newRow("a folder where the marker should be") << "share/applications/x.desktop/" << false;
}

void TestApp::installed()
{
    QFETCH(QString, marker);
    QFETCH(bool, installed);
    QTemporaryDir prefix;
    // The marker is looked for at "bin/../share/...", and the system resolves ".." only through a
    // folder that exists.
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    if (marker.endsWith(QLatin1Char('/')))
        QVERIFY(QDir(prefix.path()).mkpath(marker));
    else if (!marker.isEmpty()) {
        // Opening for writing creates the file but not the folders above it; for
        // "share/applications/x.desktop" this makes "share/applications". The file stays empty,
        // since its presence alone decides.
        QVERIFY(QDir(prefix.path()).mkpath(QFileInfo(marker).path()));
        QFile file(prefix.filePath(marker));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    App::SetPathForTesting(prefix.filePath(QStringLiteral("bin")));
    QCOMPARE(App::Installed(QStringLiteral("../share/applications/x.desktop")), installed);
}

void TestApp::userConfigFolder_data()
{
    QTest::addColumn<QString>("home");     // "own", "another user's", "missing", "unset", "relative"
    QTest::addColumn<QString>("xdg");      // "-" unset, "relative", or a folder: "home/..." or "elsewhere/..."
    QTest::addColumn<QString>("xdgOwner"); // "own", "another user's", "missing", "missing in another user's"
    QTest::addColumn<QString>("expected"); // from the temporary folder; "OWN/" the password database's home
    QTest::newRow("own home") << "own" << "-" << "" << "home/.config/app";
    // The XDG rules call for absolute paths, so a relative value must count for nothing: the
    // answer is the same as with the variable unset.
    QTest::newRow("own home, XDG_CONFIG_HOME relative") << "own" << "relative" << "" << "home/.config/app";
    QTest::newRow("XDG_CONFIG_HOME in the home, not made yet") << "own" << "home/cfg" << "missing" << "home/cfg/app";
    QTest::newRow("XDG_CONFIG_HOME elsewhere, own folder") << "own" << "elsewhere/cfg" << "own"
                                                           << "elsewhere/cfg/app";
    // A folder that does not exist yet has no owner to check, so the one it would be made in
    // decides. Here "elsewhere" is the user's own and the path is accepted; two rows below it is
    // another user's, and the answer falls back to the home.
    QTest::newRow("XDG_CONFIG_HOME elsewhere, not made yet") << "own" << "elsewhere/cfg" << "missing"
                                                             << "elsewhere/cfg/app";
    QTest::newRow("XDG_CONFIG_HOME another user's folder") << "own" << "elsewhere/cfg" << "another user's"
                                                           << "home/.config/app";
    QTest::newRow("XDG_CONFIG_HOME not made yet, in another user's folder")
        << "own" << "elsewhere/cfg" << "missing in another user's" << "home/.config/app";
    // A HOME that is set but not the user's, or not there, gives way to the home in the password
    // database.
    QTest::newRow("HOME of another user's") << "another user's" << "-" << "" << "OWN/.config/app";
    QTest::newRow("HOME and XDG_CONFIG_HOME of another user's") << "another user's" << "home/.config"
                                                                << "another user's" << "OWN/.config/app";
    QTest::newRow("HOME missing") << "missing" << "-" << "" << "OWN/.config/app";
    // Unlike a missing or foreign HOME, an unset or relative one does not lead to the password
    // database: the expected path is a fixed one.
    QTest::newRow("HOME unset") << "unset" << "-" << "" << "/nonexistent/.config/app";
    QTest::newRow("HOME relative") << "relative" << "-" << "" << "/nonexistent/.config/app";
}

void TestApp::userConfigFolder()
{
    QFETCH(QString, home);
    QFETCH(QString, xdg);
    QFETCH(QString, xdgOwner);
    QFETCH(QString, expected);
    // endsWith covers both "another user's" and "missing in another user's"; each needs a chown to
    // a different user, which an ordinary user may not do.
    if ((home == QLatin1String("another user's") || xdgOwner.endsWith(QLatin1String("another user's")))
        && !platform::testing::Privileged())
        QSKIP("only root can give a folder to another user");
    QTemporaryDir top;
    const QString homeFolder = top.filePath(QStringLiteral("home"));
    // "unset" and "relative" get the folder too, so that in those rows only the variable's value
    // can cause the fallback.
    if (home != QLatin1String("missing"))
        QVERIFY(QDir().mkpath(homeFolder));
    if (home == QLatin1String("another user's"))
        QCOMPARE(::chown(QFile::encodeName(homeFolder).constData(), platform::testing::NobodyId,
                         platform::testing::NobodyId),
                 0);
    // The slash tells a folder from "-" and "relative". The comparison is with "missing" exactly,
    // so "missing in another user's" still comes in here to have its parent made.
    if (xdg.contains(QLatin1Char('/')) && xdgOwner != QLatin1String("missing")) {
        // The folder itself, or only the one it is to be made in.
        const QString made = xdgOwner.startsWith(QLatin1String("missing")) ? QFileInfo(top.filePath(xdg)).path()
                                                                           : top.filePath(xdg);
        // With "elsewhere/cfg", "missing in another user's" makes and gives away only "elsewhere",
        // leaving "cfg" absent; "another user's" makes both and gives away only "cfg".
        QVERIFY(QDir().mkpath(made));
        if (xdgOwner.endsWith(QLatin1String("another user's")))
            QCOMPARE(::chown(QFile::encodeName(made).constData(), platform::testing::NobodyId,
                             platform::testing::NobodyId),
                     0);
    }
    ScopedEnv homeEnv("HOME", home == QLatin1String("unset") ? std::nullopt
                              : home == QLatin1String("relative")
                                  ? std::optional<QByteArray>("home")
                                  : std::optional(QFile::encodeName(homeFolder)));
    ScopedEnv xdgEnv("XDG_CONFIG_HOME", xdg == QLatin1String("-") ? std::nullopt
                                        : xdg == QLatin1String("relative")
                                            ? std::optional<QByteArray>("cfg")
                                            : std::optional(QFile::encodeName(top.filePath(xdg))));
    // Taken once the set-up is complete and compared after the call: asking for the folder's name
    // must create nothing.
    const QStringList before = platform::testing::Tree(top.path());

    const passwd* own = ::getpwuid(::geteuid());
    // An absolute expectation such as "/nonexistent/.config/app" is used as it stands, because
    // QTemporaryDir::filePath() takes only relative names.
    QString want = expected.startsWith(QLatin1Char('/')) ? expected : top.filePath(expected);
    if (expected.startsWith(QLatin1String("OWN/"))) {
        QVERIFY(own);
        // mid(3) keeps the slash: "OWN/.config/app" gives "/.config/app", to follow the home's
        // path. cleanPath matters for a home of "/", where the joined "//.config/app" has to
        // become "/.config/app".
        want = QDir::cleanPath(QFile::decodeName(own->pw_dir) + expected.mid(3));
    }
    QCOMPARE(App::UserConfigFolder(QStringLiteral("app")), want);
    QCOMPARE(platform::testing::Tree(top.path()), before);
}

void TestApp::createUserFolder_data()
{
    // Made first: "path mode", "path -> target" (a link, absolute), "path => target" (a
    // relative link), "path file"; "another user's" after any of them gives it to 65534.
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("folder");       // from the temporary folder; the home is home/
    QTest::addColumn<int>("error");            // 0: made
    QTest::addColumn<QStringList>("ownerOnly"); // the folders that must be 0700 afterwards
    QTest::addColumn<bool>("unprivileged");    // a case that only an ordinary user meets

    QTest::newRow("every level below the home missing")
        << QStringList() << "home/.config/app" << 0 << QStringList{"home/.config", "home/.config/app"} << false;
    // That .config is still 0755 is checked by the last loop of createUserFolder(), which takes
    // the entries ownerOnly does not list.
    QTest::newRow("an existing level keeps its mode")
        << QStringList{"home/.config 0755"} << "home/.config/app" << 0 << QStringList{"home/.config/app"} << false;
    QTest::newRow("a looser settings folder is tightened")
        << QStringList{"home/.config 0755", "home/.config/app 0755"} << "home/.config/app" << 0
        << QStringList{"home/.config/app"} << false;
    // Only the last folder is tightened when it is too open. The same 0777 on its parent is
    // refused with EPERM in a row further down.
    QTest::newRow("a settings folder open to all is tightened")
        << QStringList{"home/.config 0755", "home/.config/app 0777"} << "home/.config/app" << 0
        << QStringList{"home/.config/app"} << false;
    // With the sticky bit others may add entries but not rename or remove the user's, the same
    // line ForeignOrOpen draws: 01777 passes, 0777 does not.
    QTest::newRow("a parent with the sticky bit") << QStringList{"home/.config 01777"} << "home/.config/app" << 0
                                                  << QStringList{"home/.config/app"} << false;
    QTest::newRow("a file in the way") << QStringList{"home/.config file"} << "home/.config/app" << ENOTDIR
                                       << QStringList() << false;
    QTest::newRow("a parent open to all") << QStringList{"home/.config 0777"} << "home/.config/app" << EPERM
                                          << QStringList() << false;
    // 0775 has the group write bit (0020) and no sticky bit, which is enough to be refused even
    // though others cannot write.
    QTest::newRow("a group-writable parent") << QStringList{"home/.config 0775"} << "home/.config/app" << EPERM
                                             << QStringList() << false;
    QTest::newRow("a home open to all") << QStringList{"home 0777"} << "home/.config/app" << EPERM << QStringList()
                                        << false;
    QTest::newRow("another user's parent") << QStringList{"home/.config 0755 another user's"} << "home/.config/app"
                                           << EPERM << QStringList() << false;
    // As the last component a link is refused even when it is the user's own and leads to the
    // user's own folder; only links on the way may be followed.
    QTest::newRow("the settings folder a link") << QStringList{"home/.config 0755", "elsewhere 0755",
                                                               "home/.config/app -> elsewhere"}
                                                << "home/.config/app" << ELOOP << QStringList() << false;
    // A user's own ~/.config -> dotfiles/config is followed; a link anyone else could
    // have put there or swapped is not, nor one that leads to a folder not the user's.
    QTest::newRow("the user's own link on the way") << QStringList{"elsewhere 0755", "home/.config -> elsewhere"}
                                                    << "home/.config/app" << 0 << QStringList{"elsewhere/app"}
                                                    << false;
    QTest::newRow("a relative link on the way") << QStringList{"home/dotfiles/config 0755",
                                                               "home/.config => dotfiles/config"}
                                                << "home/.config/app" << 0
                                                << QStringList{"home/dotfiles/config/app"} << false;
    // The link and its target are judged separately. Here the target is fine and the link's owner
    // is not, hence ELOOP; the next row has it the other way round, hence EPERM.
    QTest::newRow("another user's link on the way")
        << QStringList{"elsewhere 0755", "home/.config -> elsewhere another user's"} << "home/.config/app" << ELOOP
        << QStringList() << false;
    QTest::newRow("a link on the way to another user's folder")
        << QStringList{"elsewhere 0755 another user's", "home/.config -> elsewhere"} << "home/.config/app" << EPERM
        << QStringList() << false;
    QTest::newRow("a folder outside the home") << QStringList() << "elsewhere/app" << EPERM << QStringList() << false;
    // The step that failed names the cause: a refused folder, not a missing one.
    QTest::newRow("a home the user may not write") << QStringList{"home 0555"} << "home/.config/app" << EACCES
                                                   << QStringList() << true;
}

void TestApp::createUserFolder()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, folder);
    QFETCH(int, error);
    QFETCH(QStringList, ownerOnly);
    QFETCH(bool, unprivileged);
    // Root passes over the mode bits, so a home of 0555 would not stop it and EACCES could not be
    // seen.
    if (unprivileged && platform::testing::RanAgainUnprivileged())
        return;
    const bool foreign = existing.join(QLatin1Char(' ')).contains(QLatin1String("another user's"));
    if (foreign && !platform::testing::Privileged())
        QSKIP("only root can give a folder to another user");
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkdir(QStringLiteral("home")));
    // Entries are made in the order listed, so a folder has to come before a link placed inside
    // it.
    for (const QString& entry : existing) {
        const QStringList parts = entry.split(QLatin1Char(' '));
        const QString path = top.filePath(parts[0]);
        const QByteArray native = QFile::encodeName(path);
        if (parts[1] == QLatin1String("->")) {
            QVERIFY(QFile::link(top.filePath(parts[2]), path));
        } else if (parts[1] == QLatin1String("=>")) {
            // The target is stored as written and resolved from the folder holding the link:
            // "home/.config => dotfiles/config" leads to "home/dotfiles/config".
            QCOMPARE(::symlink(QFile::encodeName(parts[2]).constData(), native.constData()), 0);
        } else if (parts[1] == QLatin1String("file")) {
            QVERIFY(platform::testing::Put(path, "x"));
        } else {
            QVERIFY(QDir().mkpath(path));
            // Set with chmod because mkpath is subject to the umask: under 022 a wanted 0777 would
            // come out as 0755. The text is read as octal.
            QCOMPARE(::chmod(native.constData(), mode_t(parts[1].toInt(nullptr, 8))), 0);
        }
        // The owner is looked for in the whole entry, since its words were split apart above.
        // lchown changes a link itself, where chown would give away the folder it leads to.
        if (entry.endsWith(QLatin1String("another user's")))
            QCOMPARE(::lchown(native.constData(), platform::testing::NobodyId, platform::testing::NobodyId), 0);
    }
    ScopedEnv homeEnv("HOME", QFile::encodeName(top.filePath(QStringLiteral("home"))));
    // Otherwise the variable of whoever runs the tests could decide which folders are accepted.
    ScopedEnv xdgEnv("XDG_CONFIG_HOME", std::nullopt);
    const QStringList before = platform::testing::Tree(top.path());

    // A permissive umask must not widen the new folders.
    const mode_t umask = ::umask(0);
    const QPair<int, int> failure = platform::testing::FailureOf([&] { App::CreateUserFolder(top.filePath(folder)); });
    ::umask(umask);
    // Read before home is set to 0700 below. Because of that change, home can be given a mode of
    // its own only in rows that expect an error; the mode check at the end would reject it in a
    // row that expects success.
    const QStringList after = platform::testing::Tree(top.path());
    ::chmod(QFile::encodeName(top.filePath(QStringLiteral("home"))).constData(), 0700);
    if (error != 0) {
        // ENOTDIR is paired with 76 and the other errors with 75, the split RaiseFailure makes
        // between PathNotFound and PathFileAccessError. ENOENT would belong with ENOTDIR there,
        // but no row expects it.
        QCOMPARE(failure, qMakePair(error == ENOTDIR ? 76 : 75, error));
        // A refusal must come before anything is made: no level may be left behind half way down
        // the path.
        QCOMPARE(after, before);
        return;
    }
    QCOMPARE(failure, qMakePair(0, 0));
    QVERIFY(QFileInfo(top.filePath(folder)).isDir());
    for (const QString& level : ownerOnly) {
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(top.filePath(level)).constData(), &st) == 0);
        // The mask takes in the set-id and sticky bits, so the mode has to be exactly 0700. stat
        // follows links, so a level reached through one is judged by the real folder.
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
    }
    for (const QString& entry : existing) {
        const QStringList parts = entry.split(QLatin1Char(' '));
        // The leading 0 picks the entries that gave a mode, leaving out links and files. With
        // .config and app both made as 0755, .config must still be 0755 here, while app was
        // checked for 0700 above.
        if (parts[1].startsWith(QLatin1Char('0')) && !ownerOnly.contains(parts[0])) {
            struct stat st {};
            QVERIFY(::stat(QFile::encodeName(top.filePath(parts[0])).constData(), &st) == 0);
            QCOMPARE(st.st_mode & 07777, mode_t(parts[1].toInt(nullptr, 8)));
        }
    }
}

// Another user keeps swapping a link of theirs between a folder of root's and one of
// their own while root makes its settings folder through a path that passes the link:
// whatever the link names at each step, root makes nothing on the far side of it.
void TestApp::createUserFolder_linkSwappedMeanwhile_data()
{
    QTest::addColumn<QString>("variable"); // HOME or XDG_CONFIG_HOME, the one through the link
    QTest::newRow("HOME") << "HOME";
    QTest::newRow("XDG_CONFIG_HOME") << "XDG_CONFIG_HOME";
}

void TestApp::createUserFolder_linkSwappedMeanwhile()
{
    QFETCH(QString, variable);
    using platform::testing::SomeoneId;
    if (!platform::testing::Privileged())
        QSKIP("only root can give a folder to another user");
    QTemporaryDir top;
    // QTemporaryDir makes its folder 0700, which would keep the other user from reaching the link
    // it is to swap.
    QCOMPARE(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
    const QByteArray theirs = QFile::encodeName(top.filePath(QStringLiteral("theirs")));
    const QByteArray mine = theirs + "/mine";
    const QByteArray roots = QFile::encodeName(top.filePath(QStringLiteral("roots")));
    const QByteArray home = QFile::encodeName(top.filePath(QStringLiteral("home")));
    const QByteArray link = theirs + "/l";
    for (const QByteArray& folder : {theirs, mine, roots, home})
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    QCOMPARE(::chmod(home.constData(), 0700), 0);
    // Owning "theirs" is what lets the other user replace the link in it; "roots" and "home" stay
    // root's.
    for (const QByteArray& folder : {theirs, mine})
        QCOMPARE(::chown(folder.constData(), SomeoneId, SomeoneId), 0);
    QCOMPARE(::symlink(roots.constData(), link.constData()), 0);
    QCOMPARE(::lchown(link.constData(), SomeoneId, SomeoneId), 0);

    // Output still buffered at the fork would exist in both processes and could be written twice.
    std::fflush(nullptr);
    const pid_t swapper = ::fork();
    QVERIFY(swapper >= 0);
    if (swapper == 0) {
        // The user id goes last: once it is given up, the process may no longer change its groups.
        // _exit leaves without running destructors, so the child does not remove the parent's
        // temporary folder.
        if (::setgroups(0, nullptr) != 0 || ::setgid(SomeoneId) != 0 || ::setuid(SomeoneId) != 0)
            ::_exit(126);
        const QByteArray fresh = link + ".new";
        for (unsigned i = 0;; ++i) {
            ::unlink(fresh.constData());
            // The new link is made under another name and renamed over the old one. The rename is
            // atomic, so the link is there at each moment and leads either to "roots" (even i) or
            // to "mine" (odd i).
            if (::symlink((i % 2 ? mine : roots).constData(), fresh.constData()) == 0)
                ::rename(fresh.constData(), link.constData());
        }
    }
    // Runs on every way out from here, a failed check included, as the child's loop has no end of
    // its own. Being declared after `top`, it is destroyed first, so the swapping has stopped
    // before the temporary folder is removed.
    const auto stopSwapper = qScopeGuard([swapper] {
        ::kill(swapper, SIGKILL);
        ::waitpid(swapper, nullptr, 0);
    });

    constexpr int Rounds = 1000;
    QString why;
    const std::optional<QByteArray> result = platform::testing::InChildAs(
        0,
        [&] {
            // The link is the home itself in one row and the parent of XDG_CONFIG_HOME in the
            // other; there HOME is a private folder that does not pass through the link.
            if (variable == QLatin1String("HOME")) {
                qputenv("HOME", link);
                qunsetenv("XDG_CONFIG_HOME");
            } else {
                qputenv("HOME", home);
                qputenv("XDG_CONFIG_HOME", link + "/cfg");
            }
            // Where a refused path falls back to: root's private home, or the test's.
            const passwd* root = ::getpwuid(0);
            const QString fallback = variable == QLatin1String("HOME") ? QFile::decodeName(root->pw_dir)
                                                                         : QFile::decodeName(home);
            int escaped = 0;
            int rounds = 0;
            const QDeadlineTimer deadline(60000);
            // The deadline bounds a slow machine. The rounds done are reported, so that a run cut
            // short fails below and does not pass on fewer tries.
            for (; rounds < Rounds && !deadline.hasExpired(); ++rounds) {
                try {
                    // Both a folder made elsewhere and a raised RuntimeError are acceptable
                    // outcomes; what counts is only what appears behind the link.
                    App::CreateUserFolder(App::UserConfigFolder(QStringLiteral("quillmark")));
                } catch (const platform::RuntimeError&) {
                }
                bool through = false;
                // Both targets are searched by their own paths, since the link may have moved on
                // since the call.
                for (const QByteArray& far : {roots, mine}) {
                    QDir folder(QFile::decodeName(far));
                    // Without Hidden a ".config" made there would go unseen.
                    for (const QString& entry :
                         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
                        through = true;
                        // Cleared at once, so that the next round does not count this one's
                        // folders again.
                        QDir(folder.filePath(entry)).removeRecursively();
                    }
                }
                // Adds 0 or 1: a round that left entries in both folders still counts once, which
                // keeps the figure a number of rounds.
                escaped += through;
                QDir(fallback + QStringLiteral("/.config")).removeRecursively();
            }
            // Two numbers with a blank between them, split again below: "1000 0" is the result
            // that passes.
            return QByteArray::number(rounds) + ' ' + QByteArray::number(escaped);
        },
        &why);
    QVERIFY2(result, qPrintable(why));
    // With WNOHANG, 0 means the child is still running. Had it ended, for instance with 126 on
    // failing to change user, the link would have stood still and a count of 0 would prove
    // nothing.
    QVERIFY2(::waitpid(swapper, nullptr, WNOHANG) == 0, "the swapping child ended early");
    const QList<QByteArray> counts = result->split(' ');
    QCOMPARE(counts.size(), 2);
    QVERIFY2(counts[0].toInt() == Rounds, qPrintable(QStringLiteral("only %1 rounds in 60 s").arg(counts[0])));
    QVERIFY2(counts[1].toInt() == 0, qPrintable(QStringLiteral("made through the link in %1 of %2 rounds")
                                                     .arg(counts[1].constData())
                                                     .arg(Rounds)));
    // Nothing of root's was left in the other user's folder either.
    QDir theirsFolder(QFile::decodeName(theirs));
    const QStringList left = theirsFolder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The swapper is still at work, so its "l.new" may or may not be there; the prefix "l" admits
    // it along with the link itself.
    for (const QString& entry : left)
        QVERIFY2(entry == QLatin1String("mine") || entry.startsWith(QLatin1String("l")), qPrintable(entry));
}

// Starts a QCoreApplication, which applicationFilePath() needs, without a display. The moc file is
// included below because a class with Q_OBJECT is defined in this source.
QTEST_GUILESS_MAIN(TestApp)
#include "tst_app.moc"
