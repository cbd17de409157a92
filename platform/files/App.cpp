#include "platform/files/App.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/files/Failure.h"

#include <climits>
#include <fcntl.h>
#include <pwd.h>
#include <utility>

namespace platform {

using namespace files;

namespace {

QString PathForTesting;

// The executable's folder as the kernel names it, or nothing when the name does not
// survive the trip through a QString (a name that is not UTF-8 comes back with U+FFFD
// in Qt 6.4, and every later open would name another file).
QString FolderOfExecutable()
{
    char target[PATH_MAX];
    const ssize_t got = ::readlink("/proc/self/exe", target, sizeof target);
    if (got <= 0 || size_t(got) >= sizeof target)
        return QString();
    const QByteArray native = FolderOf(QByteArray(target, int(got)));
    const QString folder = QFile::decodeName(native);
    return native.startsWith('/') && QFile::encodeName(folder) == native ? folder : QString();
}

} // namespace

QString App::Path()
{
    if (!PathForTesting.isEmpty())
        return PathForTesting;
    // Before the application object exists Qt cannot answer; the kernel always can. Qt
    // answers nothing for a folder whose name is not UTF-8, and a cleaned empty path
    // would be the current folder.
    QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (folder.isEmpty())
        folder = FolderOfExecutable();
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

void App::SetPathForTesting(const QString& folder)
{
    PathForTesting = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

bool App::Installed(const QString& marker)
{
    const QString folder = Path();
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(marker)).isFile();
}

namespace {

const QString NoHome = QStringLiteral("/nonexistent");

// Links followed on one walk, as the kernel allows.
constexpr int MaxLinks = 40;

bool Within(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder == QLatin1String("/") ? folder : folder + QLatin1Char('/'));
}

// A level on the way to a home or a settings folder: nobody but the user and root can
// change what it holds (the sticky bit keeps others' hands off the user's entries).
bool Trusted(const struct stat& status)
{
    return S_ISDIR(status.st_mode) && (status.st_uid == ::geteuid() || status.st_uid == 0)
           && (!OpenToOthers(status) || (status.st_mode & S_ISVTX) != 0);
}

// A link is followed only when nobody else could have put it there or could swap it:
// a sticky folder still lets anyone make a new link in it.
bool TrustedLink(const struct stat& link, const struct stat& holder)
{
    const uid_t user = ::geteuid();
    return (link.st_uid == user || link.st_uid == 0) && (holder.st_uid == user || holder.st_uid == 0)
           && !OpenToOthers(holder);
}

// Why a level below the home cannot hold the settings, 0 when it can.
int Refusal(const struct stat& status)
{
    return S_ISDIR(status.st_mode) ? ForeignOrOpen(status) : ENOTDIR;
}

// A folder on the way and what fstat() said of it; the descriptor is closed when it goes.
struct Level {
    Level() = default;
    Level(Level&& other) noexcept : fd(std::exchange(other.fd, -1)), status(other.status) {}
    // The descriptor held before goes with `other`.
    Level& operator=(Level&& other) noexcept
    {
        std::swap(fd, other.fd);
        status = other.status;
        return *this;
    }
    ~Level()
    {
        if (fd >= 0)
            ::close(fd);
    }

    int fd = -1;
    struct stat status {};
};

// `level` again, on a descriptor of its own.
Level Copy(const Level& level)
{
    Level copy;
    copy.fd = ::fcntl(level.fd, F_DUPFD_CLOEXEC, 0);
    if (copy.fd < 0)
        RaiseFailure(errno);
    copy.status = level.status;
    return copy;
}

Level Root()
{
    Level root;
    root.fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root.fd < 0 || ::fstat(root.fd, &root.status) != 0)
        RaiseFailure(errno);
    return root;
}

Level Walk(const Level& from, const QByteArray& path, int* links);

// The level `name` of the folder `holder`, a trusted link followed and counted in
// `links` (without a count, a link is refused); raises the errno of the step that
// failed. The level itself is left for the caller to judge.
Level Step(const Level& holder, const QByteArray& name, int* links)
{
    Level level;
    level.fd = OpenFolder(holder.fd, name.constData());
    if (level.fd < 0) {
        const int error = errno;
        if (!links)
            RaiseFolderFailure(holder.fd, name.constData(), error);
        struct stat link {};
        if ((error != ELOOP && error != ENOTDIR)
            || ::fstatat(holder.fd, name.constData(), &link, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISLNK(link.st_mode))
            RaiseFailure(error);
        if (!TrustedLink(link, holder.status) || ++*links > MaxLinks)
            RaiseAccessFailure(ELOOP);
        char target[PATH_MAX];
        const ssize_t got = ::readlinkat(holder.fd, name.constData(), target, sizeof target);
        if (got <= 0 || size_t(got) >= sizeof target)
            RaiseFailure(got < 0 ? errno : ENAMETOOLONG);
        const QByteArray to(target, int(got));
        return to.startsWith('/') ? Walk(Root(), to, links) : Walk(holder, to, links);
    }
    if (::fstat(level.fd, &level.status) != 0)
        RaiseFailure(errno);
    return level;
}

// The folder `path` names from `from`, each level passed a trusted one, the last one
// left for the caller to judge.
Level Walk(const Level& from, const QByteArray& path, int* links)
{
    Level here = Copy(from);
    bool first = true;
    for (const QByteArray& name : path.split('/')) {
        if (name.isEmpty() || name == ".")
            continue;
        if (!first && !Trusted(here.status))
            RaiseAccessFailure(EPERM);
        here = Step(here, name, links);
        first = false;
    }
    return here;
}

// The folder at the absolute `path`, walked from the root; empty when a step fails.
std::optional<Level> FromRoot(const QString& path)
{
    int links = 0;
    try {
        return Walk(Root(), QFile::encodeName(path), &links);
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

// The user's own folder at `path`, reached through trusted levels only; empty when not.
std::optional<Level> OwnFolder(const QString& path)
{
    std::optional<Level> level = FromRoot(path);
    if (level && !(S_ISDIR(level->status.st_mode) && level->status.st_uid == ::geteuid()))
        level.reset();
    return level;
}

// Where the settings folders hang from, and the level checks start at.
struct ConfigBase {
    QString top;    // the home, or the nearest existing level of an XDG_CONFIG_HOME outside it
    QString folder; // the folder that holds every program's settings folder
    std::optional<Level> opened; // the top, when it could be reached
};

// The effective user's home (see UserConfigFolder).
ConfigBase Home()
{
    // Read directly: QDir::homePath() answers "/" when HOME is unset, and a relative
    // value would put the file wherever the program was started from.
    const QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home))
        return {NoHome, NoHome + QStringLiteral("/.config"), std::nullopt};
    if (std::optional<Level> own = OwnFolder(home)) {
        const QString clean = QDir::cleanPath(home);
        return {clean, clean + QStringLiteral("/.config"), std::move(own)};
    }
    const passwd* entry = ::getpwuid(::geteuid());
    const QString database = entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
    if (!QDir::isAbsolutePath(database))
        return {NoHome, NoHome + QStringLiteral("/.config"), std::nullopt};
    const QString clean = QDir::cleanPath(database);
    return {clean, clean + QStringLiteral("/.config"), FromRoot(clean)};
}

ConfigBase Base()
{
    ConfigBase home = Home();
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(config))
        return home;
    const QString clean = QDir::cleanPath(config);
    if (Within(clean, home.top)) {
        home.folder = clean;
        return home;
    }
    // Outside the home, the checks start at the nearest level that is there, reached
    // through trusted levels from the root.
    QString there = clean;
    struct stat status {};
    while (there != QLatin1String("/") && ::lstat(QFile::encodeName(there).constData(), &status) != 0)
        there = QFileInfo(there).path();
    if (std::optional<Level> own = OwnFolder(there))
        return {there, clean, std::move(own)};
    return home;
}

} // namespace

QString App::UserConfigFolder(const QString& program)
{
    return Base().folder + QLatin1Char('/') + program;
}

int App::OpenUserFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    const ConfigBase base = Base();
    if (!Within(clean, base.top) || clean == base.top)
        RaiseFailure(EPERM);
    if (!base.opened) {
        // The reason the top could not be reached, as the system gives it.
        struct stat status {};
        RaiseFailure(::stat(QFile::encodeName(base.top).constData(), &status) != 0 ? errno : EPERM);
    }
    if (const int refused = Refusal(base.opened->status))
        RaiseFailure(refused);

    // Each level from the top down, made when missing so that it is 0700 whatever the
    // umask, and judged on its own descriptor: no name is looked up twice.
    const QList<QByteArray> names = QFile::encodeName(clean.mid(base.top.size() + (base.top == QLatin1String("/") ? 0 : 1))).split('/');
    Level here = Copy(*base.opened);
    int links = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArray& name = names[i];
        const bool last = i == names.size() - 1;
        bool made = false;
        // The settings folder itself is never a link, whoever made it.
        int* const follow = last ? nullptr : &links;
        Level next;
        try {
            next = Step(here, name, follow);
        } catch (const RuntimeError& error) {
            if (error.SystemError() != ENOENT)
                throw;
            if (::mkdirat(here.fd, name.constData(), 0700) != 0 && errno != EEXIST)
                RaiseFailure(errno);
            made = true;
            next = Step(here, name, follow);
        }
        // A folder just made is the user's alone, and so is the settings folder itself.
        const bool own = S_ISDIR(next.status.st_mode) && next.status.st_uid == ::geteuid();
        if (own && (made || last) && (next.status.st_mode & 07777) != 0700) {
            if (::fchmod(next.fd, 0700) != 0) {
                // A folder opened only for the way down takes the change by its descriptor's name.
                const QByteArray self = "/proc/self/fd/" + QByteArray::number(next.fd);
                if (errno != EBADF || ::chmod(self.constData(), 0700) != 0)
                    RaiseFailure(errno);
            }
            next.status.st_mode = S_IFDIR | 0700;
        }
        if (const int refusal = Refusal(next.status))
            RaiseFailure(refusal);
        here = std::move(next);
    }
    return std::exchange(here.fd, -1);
}

void App::CreateUserFolder(const QString& folder)
{
    ::close(OpenUserFolder(folder));
}

} // namespace platform
