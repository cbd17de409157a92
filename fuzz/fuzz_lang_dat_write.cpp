// The writes of lang.dat in a small tree built from the input: files, links, folders,
// fifos, their modes and, when fuzzing as root, a second owner (uid 65534); the
// environment (installed or portable, HOME, XDG_CONFIG_HOME, either of them steered
// through a link in another user's folder or in one open to all), the value, and a sync,
// rename or lock that fails. Then the start-up (LireLangue), the remembered choice
// (EcrireLangue) or both, and the tree compared before and after. It aborts when a
// write went through a link or into a folder of another user's or open to others, or
// along a path through a link that someone else could have put or could swap, when
// a failure left the old bytes changed or anything made but the user's own settings
// folders, or when a success left a temporary behind.
#include "platform/files/App.h"
#include "platform/RuntimeError.h"
#include "platform/testing/InterposedCalls.h"
#include "startup/PreferenceFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t Other = 65534;

// Every name an input can put something at, relative to the scratch folder.
const char* const Names[] = {
    "home",
    "home/.config",
    "home/.config/quillmark",
    "home/.config/quillmark/lang.dat",
    "home/.config/quillmark/lang.dat.write-Ab12Cd",
    "home/cfg",
    "home/cfg/quillmark",
    "home/cfg/quillmark/lang.dat",
    "portable",
    "portable/lang.dat",
    "portable/lang.dat.write-Zz99Yy",
    "other",
    "other/.config",
    "other/.config/quillmark",
    "other/.config/quillmark/lang.dat",
    "secret",
    "pwhome",
    "pwhome/.config",
    "pwhome/.config/quillmark",
    "pwhome/.config/quillmark/lang.dat",
};
constexpr int NameCount = int(sizeof Names / sizeof Names[0]);

const QByteArray Contents[] = {"", " 1 \r\n", " 2 \r\n", "secret\n", " 0 \r\n", "abc", "-7"};

[[noreturn]] void Violation(const char* what, const QByteArray& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.constData());
    std::abort();
}

QByteArray& Scratch()
{
    static QByteArray path;
    return path;
}

QByteArray At(const QByteArray& relative)
{
    return Scratch() + '/' + relative;
}

struct Node {
    mode_t mode = 0; // type and permission bits
    uid_t uid = 0;
    QByteArray what; // a file's bytes, a link's target
    bool operator==(const Node& o) const { return mode == o.mode && uid == o.uid && what == o.what; }
};

using Snapshot = QMap<QByteArray, Node>;

void Walk(const QByteArray& relative, Snapshot& tree)
{
    const QByteArray path = At(relative);
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return;
    Node node{status.st_mode, status.st_uid, {}};
    if (S_ISLNK(status.st_mode)) {
        char target[4096];
        const ssize_t got = ::readlink(path.constData(), target, sizeof target);
        node.what = QByteArray(target, got < 0 ? 0 : int(got));
    } else if (S_ISREG(status.st_mode)) {
        QFile file(QFile::decodeName(path));
        node.what = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    tree.insert(relative, node);
    if (!S_ISDIR(status.st_mode))
        return;
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            Walk(relative + '/' + name, tree);
    }
    ::closedir(dir);
}

Snapshot Take()
{
    Snapshot tree;
    for (const char* top : {"home", "portable", "other", "secret", "pwhome", "shared"})
        Walk(top, tree);
    // The scratch folder itself, which holds them.
    struct stat status {};
    if (::lstat(Scratch().constData(), &status) == 0)
        tree.insert(QByteArray(), Node{status.st_mode, status.st_uid, {}});
    return tree;
}

bool OwnAndClosed(const Node& folder)
{
    return S_ISDIR(folder.mode) && folder.uid == ::geteuid()
           && !((folder.mode & (S_IWGRP | S_IWOTH)) && !(folder.mode & S_ISVTX));
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash);
}

bool IsTemporaryOf(const QByteArray& name, const QByteArray& file)
{
    const QByteArray prefix = file + ".write-";
    return name.startsWith(prefix) && name.size() == prefix.size() + 6;
}

void RemoveTree(const QByteArray& path)
{
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return;
    if (S_ISDIR(status.st_mode)) {
        ::chmod(path.constData(), 0700);
        if (DIR* dir = ::opendir(path.constData())) {
            while (const dirent* entry = ::readdir(dir)) {
                const QByteArray name(entry->d_name);
                if (name != "." && name != "..")
                    RemoveTree(path + '/' + name);
            }
            ::closedir(dir);
        }
        ::rmdir(path.constData());
    } else {
        ::unlink(path.constData());
    }
}

void MakeParents(const QByteArray& relative)
{
    const QByteArray folder = FolderOf(relative);
    if (folder.isEmpty())
        return;
    MakeParents(folder);
    ::mkdir(At(folder).constData(), 0755);
}

// The place `path` names inside the scratch folder, judged as the program meets it: one
// level at a time, each link followed as it is found. `steered` is set when a link on the
// way is one that another user could have put there or could swap: not the effective
// user's or root's, or in a folder that is not theirs or that others may write. Empty
// when it lies elsewhere.
QByteArray Resolve(const QByteArray& path, bool* steered, int depth = 0)
{
    if (!path.startsWith(Scratch() + '/') || depth > 40)
        return {};
    QByteArray here;
    for (const QByteArray& name : path.mid(Scratch().size() + 1).split('/')) {
        if (name.isEmpty() || name == ".")
            continue;
        const QByteArray next = here.isEmpty() ? name : here + '/' + name;
        struct stat status {};
        if (::lstat(At(next).constData(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            here = next;
            continue;
        }
        struct stat holder {};
        const uid_t user = ::geteuid();
        const bool holderTrusted = ::lstat((here.isEmpty() ? Scratch() : At(here)).constData(), &holder) == 0
                                   && (holder.st_uid == user || holder.st_uid == 0)
                                   && !(holder.st_mode & (S_IWGRP | S_IWOTH));
        if (!holderTrusted || (status.st_uid != user && status.st_uid != 0))
            *steered = true;
        char target[4096];
        const ssize_t got = ::readlink(At(next).constData(), target, sizeof target);
        if (got <= 0)
            return {};
        const QByteArray to(target, int(got));
        here = Resolve(to.startsWith('/') ? to : At(here) + '/' + to, steered, depth + 1);
        if (here.isEmpty())
            return {};
    }
    return here;
}

// The file `path` names, its folder judged as Resolve does; the file itself is left as it
// is, a link included, for the write must never go through one.
QByteArray FileAt(const QByteArray& path, bool* steered)
{
    const QByteArray folder = Resolve(FolderOf(path), steered);
    return folder.isEmpty() ? QByteArray() : folder + path.mid(path.lastIndexOf('/'));
}

// Where lang.dat is, found without making anything.
QString PathNow(bool installed)
{
    return installed ? platform::App::UserConfigFolder(QStringLiteral("quillmark")) + QStringLiteral("/lang.dat")
                     : platform::App::Path() + QStringLiteral("/lang.dat");
}

struct Faults {
    int kind = 0; // 0 none, 1 sync, 2 rename, 3 lock
    int at = 0;   // which call of that kind fails
    int seen = 0;
    int Next(int kind) { return this->kind == kind && seen++ == at ? EIO : 0; }
};

} // namespace

// The password database's home of the effective user is a folder of the tree, so that
// a root run with another user's HOME never reaches the real one.
extern "C" struct passwd* getpwuid(uid_t uid)
{
    static struct passwd entry {};
    static QByteArray home;
    home = At("pwhome");
    entry.pw_name = const_cast<char*>("fuzz");
    entry.pw_uid = uid;
    entry.pw_dir = home.data();
    return &entry;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/quillmark-fuzz-write-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/quillmark-fuzz-write-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        std::abort();
    }
    Scratch() = QFile::encodeName(dir.path());
    // Folders the user may not enter are emptied here, where the temporary folder could not.
    std::atexit([] {
        for (const char* top : {"home", "portable", "other", "secret", "pwhome", "shared", "prefix"})
            RemoveTree(At(top));
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const bool root = ::geteuid() == 0;
    for (const char* top : {"home", "portable", "other", "secret", "pwhome", "shared", "prefix"})
        RemoveTree(At(top));

    // The environment and what is run.
    const int operation = data[0] & 3; // 0 start-up, 1 remember, 2 and 3 both
    const bool installed = data[0] & 4;
    const int homeChoice = (data[0] >> 3) & 3;
    const int xdgChoice = (data[0] >> 5) & 3;
    const qint16 value = qint16(int8_t(data[1]));
    Faults faults{data[2] & 3, (data[2] >> 2) & 7};
    // Steered: HOME (or XDG_CONFIG_HOME, as l/cfg) through a link l to the home, put in
    // the other user's folder or in a folder open to all with the sticky bit.
    const bool steer = data[2] & 0x20;
    const bool steerConfig = data[2] & 0x40;
    const QByteArray holder = At(data[2] & 0x80 ? "shared" : "other");

    // The tree: five bytes an entry (name, kind and owner, mode, content or target).
    QList<int> placed;
    QMap<int, mode_t> modes;
    for (size_t i = 3; i + 5 <= size && placed.size() < 12; i += 5) {
        const int name = data[i] % NameCount;
        if (placed.contains(name))
            continue;
        placed << name;
        const QByteArray relative(Names[name]);
        const QByteArray path = At(relative);
        MakeParents(relative);
        switch (data[i + 1] & 3) {
        case 0:
            ::mkdir(path.constData(), 0700);
            break;
        case 1: {
            // Only a new file: what an earlier entry made stays as it is, and nothing waits.
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK, 0644);
            if (fd >= 0) {
                const QByteArray& bytes = Contents[data[i + 4] % (sizeof Contents / sizeof Contents[0])];
                if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
                    std::abort();
                ::close(fd);
            }
            break;
        }
        case 2:
            if (::symlink(At(Names[data[i + 4] % NameCount]).constData(), path.constData()) != 0)
                continue;
            break;
        default:
            ::mkfifo(path.constData(), 0644);
            break;
        }
        if (root && (data[i + 1] & 0x80))
            ::lchown(path.constData(), Other, Other);
        modes.insert(name, mode_t(((data[i + 2] << 8) | data[i + 3]) & 07777));
    }
    for (const char* top : {"home", "portable", "pwhome"})
        ::mkdir(At(top).constData(), 0755);
    if (steer) {
        ::mkdir(At("other").constData(), 0755);
        if (root)
            ::lchown(At("other").constData(), Other, Other);
        if (data[2] & 0x80) {
            ::mkdir(At("shared").constData(), 0755);
            ::chmod(At("shared").constData(), 01777);
        }
        const QByteArray link = holder + "/l";
        if (::symlink(At("home").constData(), link.constData()) == 0 && root)
            ::lchown(link.constData(), Other, Other);
    }
    for (auto it = modes.cbegin(); it != modes.cend(); ++it) {
        struct stat status {};
        const QByteArray path = At(Names[it.key()]);
        if (::lstat(path.constData(), &status) == 0 && !S_ISLNK(status.st_mode))
            ::chmod(path.constData(), it.value());
    }
    const QByteArray bin = At("prefix/bin");
    QDir().mkpath(QFile::decodeName(bin));
    if (installed) {
        const QString marker = QDir::cleanPath(QFile::decodeName(bin) + QStringLiteral("/" QUILLMARK_INSTALLED_MARKER));
        QDir().mkpath(QFileInfo(marker).path());
        QFile file(marker);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
    }
    platform::App::SetPathForTesting(QFile::decodeName(installed ? bin : At("portable")));
    const QByteArray homes[] = {At("home"), At("other"), QByteArray(), QByteArray("home")};
    if (steer && !steerConfig)
        qputenv("HOME", holder + "/l");
    else if (homeChoice == 2)
        qunsetenv("HOME");
    else
        qputenv("HOME", homes[homeChoice]);
    const QByteArray configs[] = {QByteArray(), At("home/cfg"), At("other/.config"), QByteArray("cfg")};
    if (steer && steerConfig)
        qputenv("XDG_CONFIG_HOME", holder + "/l/cfg");
    else if (xdgChoice == 0)
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", configs[xdgChoice]);
    const bool noHomeBefore = ::access("/nonexistent", F_OK) != 0;

    using namespace platform::testing;
    BeforeSync = [&](int) { return faults.Next(1); };
    BeforeRename = [&](const char*, const char*) { return faults.Next(2); };
    BeforeLock = [&](int, int) { return faults.Next(3); };

    // Each step against the tree before it. The start-up finds the path itself, as the
    // one it finds without making anything; the remembered choice is given the path as
    // the chooser finds it, which may make the settings folder.
    Snapshot before = Take();
    for (int step = 0; step < 2; ++step) {
        const bool startUp = step == 0;
        if ((startUp && operation == 1) || (!startUp && operation == 0))
            continue;
        const QString path = startUp ? PathNow(installed) : Module1::CheminFichierLangue();
        const bool found = Module1::FichierExiste(path);
        bool raised = false;
        try {
            if (startUp)
                Module1::LireLangue();
            else
                Module1::EcrireLangue(path, value);
        } catch (const platform::RuntimeError&) {
            raised = true;
        }
        const Snapshot after = Take();
        bool steered = false;
        const QList<QByteArray> targets{FileAt(QFile::encodeName(path), &steered)};
        // The start-up writes only where there was no file; reading it may fail after.
        const bool mayWrite = startUp ? !found : !raised;
        const QByteArray expected = startUp ? QByteArray(" 0 \r\n")
                                            : QByteArray(value < 0 ? "-" : " ") + QByteArray::number(qAbs(int(value)))
                                                  + " \r\n";
        QList<QByteArray> changed;
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!after.contains(it.key()) || !(after.value(it.key()) == it.value()))
                changed << it.key();
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (!before.contains(it.key()))
                changed << it.key();
        for (const QByteArray& entry : changed) {
            const bool existed = before.contains(entry);
            const bool remains = after.contains(entry);
            const Node now = after.value(entry);
            const Node old = before.value(entry);
            const QByteArray parent = FolderOf(entry);
            const QByteArray entryName = entry.mid(entry.lastIndexOf('/') + 1);
            const bool parentSafe = after.contains(parent) && OwnAndClosed(after.value(parent));
            bool allowed = false;
            for (const QByteArray& real : targets) {
                if (real.isEmpty())
                    continue;
                const QByteArray name = real.mid(real.lastIndexOf('/') + 1);
                const QByteArray folder = FolderOf(real);
                if (entry == real) {
                    if (!mayWrite)
                        Violation("the file changed although the write failed or was not to be made", entry);
                    if (!parentSafe)
                        Violation("written into a folder of another user's or open to others", entry);
                    if (existed && S_ISLNK(old.mode))
                        Violation("written over a link", entry);
                    if (!remains || !S_ISREG(now.mode) || now.what != expected)
                        Violation("the file does not hold the value", entry + " " + now.what.toHex());
                    allowed = true;
                } else if (parent == folder && IsTemporaryOf(entryName, name)) {
                    if (remains && S_ISREG(now.mode))
                        Violation("a temporary file left behind", entry);
                    allowed = allowed || (!remains && existed && S_ISREG(old.mode)); // a leftover swept
                } else if (remains && real.startsWith(entry + '/') && S_ISDIR(now.mode) && now.uid == ::geteuid()
                           && (now.mode & 07777) == 0700 && parentSafe
                           && (!existed || (S_ISDIR(old.mode) && old.uid == now.uid))) {
                    allowed = true; // a settings folder made or tightened, the user's own
                }
            }
            if (!allowed)
                Violation("changed what the write must not touch", entry);
            if (steered)
                Violation("wrote along a path through a link someone else could swap", entry);
        }
        if (!raised && !startUp && (targets[0].isEmpty() || !after.contains(targets[0])))
            Violation("a write that succeeded left no file", QFile::encodeName(path));
        before = after;
    }
    if (noHomeBefore && ::access("/nonexistent", F_OK) == 0)
        Violation("made /nonexistent", QByteArray());
    BeforeSync = nullptr;
    BeforeRename = nullptr;
    BeforeLock = nullptr;
    return 0;
}
