// An installed program keeps lang.dat in the user's settings folder, never in its
// prefix: the chooser's whole road with a program folder laid out as an installed bin.
#include "catalogue/Module1.h"
#include "platform/files/App.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TopLevels.h"
#include "platform/testing/ScopedEnv.h"
#include "platform/testing/Unprivileged.h"
#include "startup/Langue.h"
#include "startup/PreferenceFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Module1::CheminFichierLangue;
using Module1::LangueActive;
using platform::App;
using platform::testing::ScopedEnv;
using platform::testing::Bytes;
using platform::testing::Entries;
using platform::testing::Put;

namespace {

QMainWindow* TheForm1()
{
    return platform::testing::TheOnly<QMainWindow>("Form1");
}

// The mask leaves out the flags Qt adds for the current user (ReadUser and the like), which would
// make a 0700 folder differ from OwnerOnly.
int Mode(const QString& path)
{
    return int(QFileInfo(path).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                 | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                                 | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
}

const int OwnerOnly = int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

} // namespace

// Each test, and each row of a table, gets a temporary folder of its own. The tests other than the
// last lay out a program folder in it with layOutPrefix, steer the settings folder by HOME and
// XDG_CONFIG_HOME, and check both what was written and what was left alone.
class TestInstalledLangue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void path_data();
    void path();
    void chooser_remembersInTheUserFolderOnly();
    void chooser_withoutHome_opensForm1AndWarns();
    void hostileTree_nothingWrittenAndTheWarning_data();
    void hostileTree_nothingWrittenAndTheWarning();
    void copyInAFolderNamedNotInUtf8_neverOpensTheRoot();

private:
    // A prefix in the temporary folder: bin/ (the program's folder) and the installed data.
    void layOutPrefix(bool installed);
    QString prefix() const { return m_dir->filePath(QStringLiteral("prefix")); }
    QString bin() const { return prefix() + QStringLiteral("/bin"); }
    QString home() const { return m_dir->filePath(QStringLiteral("home")); }
    QPointer<QWidget> start();

    // Holds the tree that prefix(), bin() and home() point into, so it must be set before they are
    // called.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// LangueActive is a global that outlives a test, so a choice made by one would otherwise be seen
// by the next. Only home is made here; layOutPrefix adds the rest.
void TestInstalledLangue::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(home()));
    LangueActive = 0;
}

// Windows go before the program's folder and the tree, so that none is left over while the paths
// under it change. The path set for testing is process-wide and would otherwise name a removed
// folder.
void TestInstalledLangue::cleanup()
{
    platform::testing::DeleteTopLevels({"Form1", "Langue"});
    App::SetPathForTesting(QString());
    m_dir.reset();
}

// The marker file alone makes the difference between an installed program and a portable copy; the
// folder bin is the same for both.
void TestInstalledLangue::layOutPrefix(bool installed)
{
    QVERIFY(QDir().mkpath(bin()));
    App::SetPathForTesting(bin());
    if (installed) {
        // The marker is given relative to bin. cleanPath folds its ".." steps, which the
        // comparison of text below could not see through; a marker that climbed out of the prefix
        // would be written elsewhere in the file system, so the test stops before that.
        const QString marker = QDir::cleanPath(bin() + QLatin1Char('/') + QStringLiteral(QUILLMARK_INSTALLED_MARKER));
        QVERIFY(marker.startsWith(prefix() + QLatin1Char('/')));
        QVERIFY(QDir().mkpath(QFileInfo(marker).path()));
        QVERIFY(Put(marker, "[Desktop Entry]\n"));
    }
}

// Needs the program's folder and the environment set first, as a stored language takes the start
// straight on to the main window. deleteLater takes effect only when events are handled, so the
// pending deletions are sent by hand; the returned pointer is then null if the chooser is gone.
QPointer<QWidget> TestInstalledLangue::start()
{
    QPointer<QWidget> langue = new Langue;
    langue->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return langue;
}

void TestInstalledLangue::path_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("xdg"); // "-" unset, "abs" a folder of the test's own
    QTest::addColumn<QString>("homeVariable"); // "-" unset, "abs" the test's home
    QTest::addColumn<QString>("expected"); // from the temporary folder; "bin", "home", "xdg"

    QTest::newRow("XDG_CONFIG_HOME set") << true << "abs" << "abs" << "xdg/quillmark/lang.dat";
    // An unset, empty or relative XDG_CONFIG_HOME gives .config in HOME; the portable copy in the
    // last row follows neither variable.
    QTest::newRow("XDG_CONFIG_HOME unset") << true << "-" << "abs" << "home/.config/quillmark/lang.dat";
    QTest::newRow("XDG_CONFIG_HOME empty") << true << "" << "abs" << "home/.config/quillmark/lang.dat";
    QTest::newRow("XDG_CONFIG_HOME relative") << true << "config" << "abs" << "home/.config/quillmark/lang.dat";
    QTest::newRow("portable copy, XDG_CONFIG_HOME set") << false << "abs" << "abs" << "prefix/bin/lang.dat";
}

void TestInstalledLangue::path()
{
    QFETCH(bool, installed);
    QFETCH(QString, xdg);
    QFETCH(QString, homeVariable);
    QFETCH(QString, expected);
    layOutPrefix(installed);
    // Tells unset (nullopt) from set but empty, which path_data has as separate rows; other words,
    // such as the relative "config", go in as they stand.
    const auto value = [this](const QString& v, const char* folder) -> std::optional<QByteArray> {
        if (v == QLatin1String("-"))
            return std::nullopt;
        if (v == QLatin1String("abs"))
            return QFile::encodeName(m_dir->filePath(QLatin1String(folder)));
        return v.toUtf8();
    };
    ScopedEnv xdgEnv("XDG_CONFIG_HOME", value(xdg, "xdg"));
    ScopedEnv homeEnv("HOME", value(homeVariable, "home"));

    const QString path = CheminFichierLangue();
    QCOMPARE(path, m_dir->filePath(expected));
    // Installed, the folder is there for the write that follows, for this user alone.
    if (installed)
        QCOMPARE(Mode(QFileInfo(path).path()), OwnerOnly);
    // Asking for the path makes the folder at most, not the file.
    QVERIFY(!QFileInfo::exists(path));
}

void TestInstalledLangue::chooser_remembersInTheUserFolderOnly()
{
    if (platform::testing::RanAgainUnprivileged())
        return;
    layOutPrefix(true);
    ScopedEnv xdgEnv("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv homeEnv("HOME", QFile::encodeName(home()));
    const QString file = home() + QStringLiteral("/.config/quillmark/lang.dat");
    const QStringList prefixBefore = Entries(bin());

    QPointer<QWidget> langue = start();
    QVERIFY(langue && langue->isVisible());
    // The first start found no file and created it with 0, which names no language, so the chooser
    // stays open.
    QCOMPARE(Bytes(file), QByteArray(" 0 \r\n"));
    QCOMPARE(Mode(home() + QStringLiteral("/.config")), OwnerOnly);
    QCOMPARE(Mode(home() + QStringLiteral("/.config/quillmark")), OwnerOnly);

    // Check1 with Command2 leads to the code 2; in the next test Check1 with Command1 leads to 1.
    QTest::mouseClick(langue->findChild<QCheckBox*>(QStringLiteral("Check1")), Qt::LeftButton);
    QTest::mouseClick(langue->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    // Without an event loop running, the closed chooser would otherwise still exist at the next
    // line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(langue.isNull());
    QVERIFY(TheForm1() && TheForm1()->isVisible());
    QVERIFY(!TheForm1()->findChild<QMessageBox*>(QStringLiteral("AvertissementLangue")));
    QCOMPARE(Bytes(file), QByteArray(" 2 \r\n"));
    QCOMPARE(Entries(home() + QStringLiteral("/.config/quillmark")), QStringList{"lang.dat"});

    // The next start opens the main window in English at once.
    delete TheForm1();
    // Back to 0, so that the 2 found below can only have come from the file.
    LangueActive = 0;
    langue = start();
    QVERIFY(langue.isNull());
    QVERIFY(TheForm1() && TheForm1()->isVisible());
    QCOMPARE(LangueActive, qint16(2));
    QVERIFY(!TheForm1()->findChild<QAction*>(QStringLiteral("mnufrancais"))->isChecked());
    QCOMPARE(Entries(bin()), prefixBefore);
    QCOMPARE(Entries(prefix()), (QStringList{"bin", "share"}));
}

void TestInstalledLangue::chooser_withoutHome_opensForm1AndWarns()
{
    if (platform::testing::RanAgainUnprivileged())
        return;
    layOutPrefix(true);
    // The relative value is ignored and HOME is unset, so no folder of the user's is left to use;
    // the path falls to /nonexistent, as the warning below shows.
    ScopedEnv xdgEnv("XDG_CONFIG_HOME", QByteArray("relative"));
    ScopedEnv homeEnv("HOME", std::nullopt);
    // A machine may have a /nonexistent already; only its absence beforehand lets the test claim
    // that it was not made.
    const bool nonexistentBefore = QFileInfo::exists(QStringLiteral("/nonexistent"));

    // Nothing can be created, so the chooser asks, as for any file that cannot be created.
    QPointer<QWidget> langue = start();
    QVERIFY(langue && langue->isVisible());
    QTest::mouseClick(langue->findChild<QCheckBox*>(QStringLiteral("Check1")), Qt::LeftButton);
    QTest::mouseClick(langue->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(TheForm1() && TheForm1()->isVisible());
    QCOMPARE(LangueActive, qint16(1));

    auto* box = TheForm1()->findChild<QMessageBox*>(QStringLiteral("AvertissementLangue"));
    QVERIFY(box);
    const QString text = box->text();
    QVERIFY2(text.startsWith(QStringLiteral("La langue n'a pas pu être mémorisée dans le fichier "
                                            "/nonexistent/.config/quillmark/lang.dat (")),
             qPrintable(text));
    if (!nonexistentBefore)
        QVERIFY(!QFileInfo::exists(QStringLiteral("/nonexistent")));
    QCOMPARE(Entries(bin()), QStringList());
    QCOMPARE(Entries(m_dir->path()), (QStringList{"home", "prefix"}));
}

// Trees that a hostile local user, or a root run with a user's environment, may set up:
// the start-up and the remembered choice write nothing through a link, nothing into a
// folder that is not the writer's own or that others may write, and nothing into
// another user's home; the chooser then warns. Run as root and as two unprivileged uids.
void TestInstalledLangue::hostileTree_nothingWrittenAndTheWarning_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<uint>("writer");
    QTest::addColumn<QString>("reason");  // the warning's reason; empty: the choice is remembered
    QTest::addColumn<QString>("written"); // where it is, "OWN" for the password database's home
    const QList<QPair<QString, uint>> writers = platform::testing::Privileged()
        ? QList<QPair<QString, uint>>{{"root", 0u}, {"nobody", platform::testing::NobodyId},
                                      {"uid 4242", platform::testing::SomeoneId}}
        : QList<QPair<QString, uint>>{{"self", ::geteuid()}};
    const QString link = QStringLiteral("a symbolic link of that name is in the way");
    const QString denied = QStringLiteral("permission denied");
    for (const auto& writer : writers) {
        const QString name = writer.first;
        const uint uid = writer.second;
        // An empty reason means success, and then written tells where the file must be. The
        // writer's name is part of the row's name, which keeps the rows of different writers
        // apart.
        const auto row = [&](const char* tree, const QString& reason, const QString& written = QString()) {
            QTest::addRow("%s, as %s", tree, qPrintable(name)) << QString::fromLatin1(tree) << uint(uid) << reason
                                                              << written;
        };
        row("lang.dat a link to a file", link);
        row("lang.dat a dangling link", link);
        row("the settings folder a link", link);
        row("~/.config open to all (0777)", denied);
        // A start that only reads sweeps nothing where a write would not go.
        row("~/.config open to all (0777) above a killed write's temporary", denied);
        row("another user's settings folder", denied);
        // Only root has a home of its own in the password database here: nobody's is /nonexistent.
        if (uid == 0)
            row("HOME of another user's", QString(), QStringLiteral("OWN"));
        else
            row("HOME of another user's", QStringLiteral("the folder does not exist"));
        // A foreign XDG_CONFIG_HOME is passed over rather than fatal: the writer's own
        // HOME/.config is used and no warning is expected.
        row("XDG_CONFIG_HOME in another user's home", QString(), QStringLiteral("home/.config/quillmark/lang.dat"));
        // A path steered through a link someone else could swap is refused as a foreign
        // folder is, even when the link leads into the writer's own folder for now.
        for (const char* steered : {"XDG_CONFIG_HOME through another user's link",
                                    "XDG_CONFIG_HOME through another user's link in a folder open to all (1777)"})
            row(steered, QString(), QStringLiteral("home/.config/quillmark/lang.dat"));
        for (const char* steered : {"HOME through another user's link",
                                    "HOME through another user's link in a folder open to all (1777)"}) {
            if (uid == 0)
                row(steered, QString(), QStringLiteral("OWN"));
            else
                row(steered, QStringLiteral("the folder does not exist"));
        }
        row("~/.config the writer's own link to dotfiles/config", QString(),
            QStringLiteral("home/.config/quillmark/lang.dat"));
        // The step that failed names the cause: here the making of ~/.config is refused.
        if (uid == 0)
            row("a home the writer may not write (0555)", QString(), QStringLiteral("home/.config/quillmark/lang.dat"));
        else
            row("a home the writer may not write (0555)", denied);
        row("portable copy in a folder open to all (0777)", denied);
        row("portable copy in another user's folder", denied);
    }
}

// Builds the tree that the row names, lists it, runs the start and the write as the row's user,
// then compares. Everything must be owned and in place before the listing, since the comparison
// takes any later difference as the program's doing.
void TestInstalledLangue::hostileTree_nothingWrittenAndTheWarning()
{
    QFETCH(QString, tree);
    QFETCH(uint, writer);
    QFETCH(QString, reason);
    QFETCH(QString, written);
    using platform::testing::NobodyId;
    const bool privileged = platform::testing::Privileged();
    if (!privileged && tree.contains(QLatin1String("another user's")))
        QSKIP("only root can give a folder to another user");
    // Never the writer itself: nobody gets the other test uid, and the rest get nobody.
    const uid_t other = writer == NobodyId ? platform::testing::SomeoneId : NobodyId;
    const bool portable = tree.startsWith(QLatin1String("portable"));
    layOutPrefix(!portable);
    // A QTemporaryDir is made for its owner alone (0700). The unprivileged writers must be able to
    // pass through it, or they would be refused for the wrong reason.
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
    // lchown changes a link itself, not its target, but chmod follows links: a link is therefore
    // passed with mode 0, which leaves the mode alone. The uid serves as the group id too.
    const auto own = [&](const QString& name, uid_t uid, mode_t mode) {
        const QByteArray path = QFile::encodeName(m_dir->filePath(name));
        return ::lchown(path.constData(), uid, uid) == 0 && (mode == 0 || ::chmod(path.constData(), mode) == 0);
    };
    // The writer's home with its settings folder, another user's home, a copy's folder.
    for (const char* folder : {"home/.config/quillmark", "home/elsewhere", "other/.config/quillmark", "portable"})
        QVERIFY(QDir().mkpath(m_dir->filePath(QLatin1String(folder))));
    QVERIFY(Put(m_dir->filePath(QStringLiteral("home/secret")), "secret\n"));
    QVERIFY(Put(m_dir->filePath(QStringLiteral("other/.config/quillmark/lang.dat")), " 1 \r\n"));
    const QString settings = QStringLiteral("home/.config/quillmark");
    QString homeVariable = QStringLiteral("home");
    QString xdg;
    for (const char* name : {"home", "home/.config", "home/elsewhere", "home/secret", "portable"})
        QVERIFY(own(QLatin1String(name), writer, 0));
    QVERIFY(own(settings, writer, 0700));
    for (const char* name : {"other", "other/.config", "other/.config/quillmark", "other/.config/quillmark/lang.dat"})
        QVERIFY(own(QLatin1String(name), other, 0));
    if (tree == QLatin1String("lang.dat a link to a file")) {
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("home/secret")), m_dir->filePath(settings + "/lang.dat")));
    } else if (tree == QLatin1String("lang.dat a dangling link")) {
        // A write that opened its file through this link would create home/nologin, which the
        // comparison of trees would show.
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("home/nologin")), m_dir->filePath(settings + "/lang.dat")));
    } else if (tree == QLatin1String("the settings folder a link")) {
        QVERIFY(QDir(m_dir->filePath(settings)).removeRecursively());
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("home/elsewhere")), m_dir->filePath(settings)));
    } else if (tree == QLatin1String("~/.config open to all (0777)")) {
        // With the settings folder gone, the program would have to make it inside a folder open to
        // all.
        QVERIFY(QDir(m_dir->filePath(settings)).removeRecursively());
        QVERIFY(own(QStringLiteral("home/.config"), writer, 0777));
    } else if (tree == QLatin1String("~/.config open to all (0777) above a killed write's temporary")) {
        // The second name stands for the remains of a killed write; it must still be there
        // afterwards, as the start may not clear it from below a folder open to all.
        for (const char* name : {"/lang.dat", "/lang.dat.write-Ab3xYz"}) {
            QVERIFY(Put(m_dir->filePath(settings + QLatin1String(name)), " 1 \r\n"));
            QVERIFY(own(settings + QLatin1String(name), writer, 0));
        }
        QVERIFY(own(QStringLiteral("home/.config"), writer, 0777));
    } else if (tree == QLatin1String("another user's settings folder")) {
        QVERIFY(own(settings, other, 0755));
    } else if (tree == QLatin1String("HOME of another user's")) {
        homeVariable = QStringLiteral("other");
    } else if (tree == QLatin1String("XDG_CONFIG_HOME in another user's home")) {
        xdg = QStringLiteral("other/.config");
    } else if (tree.contains(QLatin1String("through another user's link"))) {
        // The link leads into the writer's own folder, where the old code then wrote.
        QString holder = QStringLiteral("other");
        // The sticky folder is root's, but the link in it belongs to another user, who could
        // replace it at will.
        if (tree.contains(QLatin1String("(1777)"))) {
            holder = QStringLiteral("shared");
            QVERIFY(QDir().mkpath(m_dir->filePath(holder)));
            QVERIFY(own(holder, 0, 01777));
        }
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("home/elsewhere")), m_dir->filePath(holder + "/l")));
        QVERIFY(own(holder + "/l", other, 0));
        if (tree.startsWith(QLatin1String("HOME")))
            homeVariable = holder + "/l";
        else
            xdg = holder + "/l/cfg";
    } else if (tree == QLatin1String("~/.config the writer's own link to dotfiles/config")) {
        QVERIFY(QDir(m_dir->filePath(QStringLiteral("home/.config"))).removeRecursively());
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("home/dotfiles/config"))));
        for (const char* name : {"home/dotfiles", "home/dotfiles/config"})
            QVERIFY(own(QLatin1String(name), writer, 0755));
        // The target is relative and read from home, so the file's real place is
        // home/dotfiles/config/quillmark/lang.dat.
        QCOMPARE(::symlink("dotfiles/config", QFile::encodeName(m_dir->filePath(QStringLiteral("home/.config"))).constData()), 0);
        // The link was made by the test's process; it must be the writer's, as a path through a
        // foreign one is refused.
        QVERIFY(own(QStringLiteral("home/.config"), writer, 0));
    } else if (tree == QLatin1String("a home the writer may not write (0555)")) {
        // The settings folder goes first, so that the start has to make ~/.config and meets the
        // 0555.
        QVERIFY(QDir(m_dir->filePath(QStringLiteral("home/.config"))).removeRecursively());
        QVERIFY(own(QStringLiteral("home"), writer, 0555));
    } else if (tree == QLatin1String("portable copy in a folder open to all (0777)")) {
        QVERIFY(own(QStringLiteral("portable"), writer, 0777));
    } else if (tree == QLatin1String("portable copy in another user's folder")) {
        QVERIFY(own(QStringLiteral("portable"), other, 0755));
    }
    // A link made by root is handed to the writer, so that it is refused for being a link and not
    // for its owner.
    for (const QString& name : {settings + "/lang.dat"})
        if (QFileInfo(m_dir->filePath(name)).isSymLink())
            QVERIFY(own(name, writer, 0));
    if (portable)
        App::SetPathForTesting(m_dir->filePath(QStringLiteral("portable")));
    const QStringList before = platform::testing::Tree(m_dir->path());

    // The start-up, then the remembered English, as the chooser runs them.
    const auto steps = [&] {
        qputenv("HOME", QFile::encodeName(m_dir->filePath(homeVariable)));
        if (xdg.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(xdg)));
        // A failed read does not end the steps; what counts here is that reading left the disk
        // alone.
        try {
            Module1::LireLangue();
        } catch (const platform::RuntimeError&) {
        }
        const QString path = CheminFichierLangue();
        QString warning;
        try {
            Module1::EcrireLangue(path, 2);
        } catch (const platform::RuntimeError& error) {
            warning = AvertissementEchec(2, path, error);
        }
        // Three lines: the path, the warning (empty on success) and the file's bytes in
        // hexadecimal, whose CR LF would otherwise add lines. " 2 " with its line break comes as
        // 2032200d0a. The file is read here, under the writer's rights.
        return (path + QLatin1Char('\n') + warning + QLatin1Char('\n')).toUtf8() + Bytes(path).toHex();
    };
    QString why;
    const std::optional<QByteArray> result =
        privileged ? platform::testing::InChildAs(writer, steps, &why) : std::optional(steps());
    QVERIFY2(result, qPrintable(why));
    const QList<QByteArray> lines = result->split('\n');
    QCOMPARE(lines.size(), 3);
    const QString path = QString::fromUtf8(lines[0]);
    const QString warning = QString::fromUtf8(lines[1]);
    const QByteArray bytes = QByteArray::fromHex(lines[2]);
    if (reason.isEmpty()) {
        QVERIFY2(warning.isEmpty(), qPrintable(warning));
        QString expected = m_dir->filePath(written);
        if (written == QLatin1String("OWN"))
            expected = QDir::cleanPath(QFile::decodeName(::getpwuid(writer)->pw_dir)) + "/.config/quillmark/lang.dat";
        QCOMPARE(path, expected);
        QCOMPARE(bytes, QByteArray(" 2 \r\n"));
        // Nothing changed but the file and the folders made for it where it really is.
        const QString real = QFileInfo(path).canonicalFilePath();
        const QString top = QDir(m_dir->path()).canonicalPath() + QLatin1Char('/');
        // Empty when the file lies outside the temporary folder, as in root's own home; then no
        // difference in the tree is allowed.
        const QString inTree = real.startsWith(top) ? real.mid(top.size()) : QString();
        const QStringList after = platform::testing::Tree(m_dir->path());
        for (const QStringList& side : {after, before})
            for (const QString& entry : side) {
                // An entry in both lists is unchanged. One in a single list was added, removed or
                // altered, and its name must be the file or a folder above it; the added slash
                // keeps home/dot from passing for home/dotfiles.
                if (before.contains(entry) && after.contains(entry))
                    continue;
                const QString name = entry.section(QLatin1Char(' '), 0, 0);
                QVERIFY2(!inTree.isEmpty() && (inTree == name || inTree.startsWith(name + QLatin1Char('/'))),
                         qPrintable(entry));
            }
        return;
    }
    QCOMPARE(warning,
             QStringLiteral("The language could not be remembered in the file %1 (%2).").arg(path, reason));
    QCOMPARE(platform::testing::Tree(m_dir->path()), before);
}

// Qt names no folder for a program whose folder's name is not UTF-8: the real program,
// copied into such a folder and started in a private tree whose root is read-only and
// holds a lang.dat, must not open that file, which would be a guess, not its own.
void TestInstalledLangue::copyInAFolderNamedNotInUtf8_neverOpensTheRoot()
{
    if (!platform::testing::Privileged())
        QSKIP("only root can give the program a private tree with a read-only root");
    const QByteArray program = Bytes(QStringLiteral(QUILLMARK_PROGRAM));
    QVERIFY(program != platform::testing::Missing);
    const QByteArray root = QFile::encodeName(m_dir->filePath(QStringLiteral("root")));
    QCOMPARE(::mkdir(root.constData(), 0755), 0);
    // The bytes 0xff and 0xfe occur in no UTF-8 text, so the name cannot be decoded; it is handed
    // to the system calls as bytes.
    const QByteArray copy = "/copy/d\xff\xfe";
    int channel[2];
    QCOMPARE(::pipe2(channel, O_CLOEXEC), 0);
    std::fflush(nullptr);
    // Three processes take part: this one reads the answer, the child builds the tree and watches
    // it, and the child's own child becomes the program. The mounts and the chroot thus stay out
    // of the test's process.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Answers one line: what was opened in the root, or how the set-up failed.
        const auto answer = [&](const QByteArray& line) {
            (void)!::write(channel[1], line.constData(), size_t(line.size()));
            ::_exit(0);
        };
        // The mounts must not spread to the machine: a new namespace can still share them with the
        // old one until all are made private. They vanish when its last process ends.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", root.constData(), "tmpfs", 0, "mode=0755") != 0)
            answer("no private tree");
        // What the program needs to load and run is bound from the machine. A folder the machine
        // lacks is skipped, and one that is a link, as /bin to usr/bin may be, is made as a link.
        for (const char* name : {"usr", "bin", "sbin", "lib", "lib32", "lib64", "etc", "proc", "dev", "sys"}) {
            const QByteArray real = QByteArray("/") + name;
            const QByteArray there = root + real;
            struct stat status {};
            if (::lstat(real.constData(), &status) != 0)
                continue;
            if (S_ISLNK(status.st_mode)) {
                char target[4096];
                const ssize_t got = ::readlink(real.constData(), target, sizeof target - 1);
                if (got <= 0 || ::symlink(QByteArray(target, int(got)).constData(), there.constData()) != 0)
                    answer("cannot link " + real);
            } else if (::mkdir(there.constData(), 0755) != 0
                       || ::mount(real.constData(), there.constData(), nullptr, MS_BIND | MS_REC, nullptr) != 0) {
                answer("cannot bind " + real);
            }
        }
        if (!QDir().mkpath(QFile::decodeName(root + "/tmp")) || !QDir().mkpath(QFile::decodeName(root + "/copy")))
            answer("cannot make the folders");
        if (::mkdir((root + copy).constData(), 0755) != 0 || !Put(QFile::decodeName(root + "/lang.dat"), " 2 \r\n"))
            answer("cannot make the copy's folder");
        // A short write counts as a failure. The file is closed before the start, since Linux
        // refuses to run a program that is open for writing.
        const int binary = ::open((root + copy + "/quillmark").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0755);
        if (binary < 0 || ::write(binary, program.constData(), size_t(program.size())) != program.size())
            answer("cannot copy the program");
        ::close(binary);
        // Non-blocking, so that the read after a poll without events returns at once instead of
        // waiting past the deadline.
        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        // The watch comes after the set-up, whose own opens and creations in the root would
        // otherwise be reported; it covers the root and its direct entries, not what lies deeper.
        // The read-only remount comes last, and /tmp, a mount of its own, stays writable.
        if (watch < 0 || ::inotify_add_watch(watch, root.constData(), IN_OPEN | IN_ACCESS | IN_CREATE) < 0
            || ::mount("tmpfs", (root + "/tmp").constData(), "tmpfs", 0, "mode=1777") != 0
            || ::mount(nullptr, root.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            answer("cannot watch a read-only root");
        const pid_t started = ::fork();
        if (started == 0) {
            QByteArray path = copy + "/quillmark";
            QByteArray platform = "QT_QPA_PLATFORM=offscreen";
            QByteArray home = "HOME=/tmp";
            char* argv[] = {path.data(), nullptr};
            // This is the whole environment: nothing of the test's own, such as XDG_CONFIG_HOME,
            // reaches the program.
            char* envp[] = {platform.data(), home.data(), nullptr};
            // chroot leaves the current folder outside the new root, hence the chdir.
            if (::chroot(root.constData()) == 0 && ::chdir("/") == 0)
                ::execve(path.constData(), argv, envp);
            ::_exit(127);
        }
        // Long enough for the start to be done with lang.dat, which it reads first.
        QByteArray seen;
        QDeadlineTimer deadline(5000);
        // Ends at the first event, so a run in which nothing is opened takes the full five
        // seconds.
        while (!deadline.hasExpired() && seen.isEmpty()) {
            pollfd ready{watch, POLLIN, 0};
            ::poll(&ready, 1, 100);
            alignas(inotify_event) char events[4096];
            const ssize_t got = ::read(watch, events, sizeof events);
            // Records vary in length: a header, then len bytes of name padded with NULs. For
            // lang.dat that is 16 and 16, so the next record is at 32. A failed read gives -1 and
            // skips the loop.
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                seen += "opened /" + QByteArray(event->len ? event->name : "");
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        // waitpid gives 0 while the program still runs. One that stopped early, say for lack of a
        // library, would open nothing and could pass for a good run.
        const bool alive = started > 0 && ::waitpid(started, nullptr, WNOHANG) == 0;
        if (started > 0) {
            ::kill(started, SIGKILL);
            ::waitpid(started, nullptr, 0);
        }
        answer(!alive ? "the program ended" : seen.isEmpty() ? "nothing opened" : seen);
    }
    ::close(channel[1]);
    QByteArray line;
    char buffer[512];
    // Ends when the last write end is closed, hence the close above; the child's exit closes its
    // own.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        line.append(buffer, int(got));
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    QCOMPARE(line, QByteArray("nothing opened"));
}

QTEST_MAIN(TestInstalledLangue)
#include "tst_installed_langue.moc"
