#include "platform/files/App.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/files/Failure.h"

#include <fcntl.h>
#include <pwd.h>

namespace platform {

using namespace files;

namespace {

QString& PathForTesting()
{
    static QString folder;
    return folder;
}

} // namespace

QString App::Path()
{
    if (!PathForTesting().isEmpty())
        return PathForTesting();
    // Before the application object exists Qt cannot answer; the kernel always can.
    const QString folder = QCoreApplication::instance()
                               ? QCoreApplication::applicationDirPath()
                               : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return QDir::cleanPath(folder);
}

void App::SetPathForTesting(const QString& folder)
{
    PathForTesting() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

bool App::Installed(const QString& marker)
{
    return QFileInfo(QDir(Path()).filePath(marker)).isFile();
}

namespace {

const QString NoHome = QStringLiteral("/nonexistent");

bool Within(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder == QLatin1String("/") ? folder : folder + QLatin1Char('/'));
}

bool OwnFolder(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && status.st_uid == ::geteuid();
}

// The effective user's home (see UserConfigFolder).
QString Home()
{
    // Read directly: QDir::homePath() answers "/" when HOME is unset, and a relative
    // value would put the file wherever the program was started from.
    const QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home))
        return NoHome;
    if (OwnFolder(home))
        return QDir::cleanPath(home);
    const passwd* entry = ::getpwuid(::geteuid());
    const QString own = entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
    return QDir::isAbsolutePath(own) ? QDir::cleanPath(own) : NoHome;
}

// Where the settings folders hang from, and the level checks start at.
struct ConfigBase {
    QString top;    // the home, or the nearest existing level of an XDG_CONFIG_HOME outside it
    QString folder; // the folder that holds every program's settings folder
};

ConfigBase Base()
{
    const QString home = Home();
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(config)) {
        const QString clean = QDir::cleanPath(config);
        if (Within(clean, home))
            return {home, clean};
        // Outside the home, the checks start at the nearest level that is there.
        QString there = clean;
        struct stat status {};
        while (there != QLatin1String("/") && ::lstat(QFile::encodeName(there).constData(), &status) != 0)
            there = QFileInfo(there).path();
        if (OwnFolder(there))
            return {there, clean};
    }
    return {home, home + QStringLiteral("/.config")};
}

// Why a folder of the chain cannot hold the settings, 0 when it can.
int Refusal(const struct stat& status)
{
    if (S_ISLNK(status.st_mode))
        return ELOOP;
    return S_ISDIR(status.st_mode) ? ForeignOrOpen(status) : ENOTDIR;
}

} // namespace

QString App::UserConfigFolder(const QString& program)
{
    return Base().folder + QLatin1Char('/') + program;
}

void App::CreateUserFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    const QString top = Base().top;
    if (!Within(clean, top) || clean == top)
        RaiseFailure(EPERM);
    struct stat status {};
    if (const int refused = ::stat(QFile::encodeName(top).constData(), &status) != 0 ? errno : Refusal(status))
        RaiseFailure(refused);

    // Each level from the top down, made when missing so that it is 0700 whatever the umask.
    const QStringList levels = clean.mid(top.size() + (top == QLatin1String("/") ? 0 : 1)).split(QLatin1Char('/'));
    QString path = top;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        path += (path.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + levels[i];
        const QByteArray native = QFile::encodeName(path);
        if (::lstat(native.constData(), &status) != 0) {
            if (errno != ENOENT)
                RaiseFailure(errno);
            if (::mkdir(native.constData(), 0700) == 0)
                ::chmod(native.constData(), 0700);
            else if (errno != EEXIST)
                RaiseFailure(errno);
            if (::lstat(native.constData(), &status) != 0)
                RaiseFailure(errno);
        }
        // The settings folder itself is the user's alone: a looser one is tightened.
        const bool own = S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
        if (i == levels.size() - 1 && own && (status.st_mode & 07777) != 0700) {
            const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0)
                RaiseFailure(errno);
            const int error = ::fchmod(fd, 0700) != 0 ? errno : 0;
            ::close(fd);
            if (error)
                RaiseFailure(error);
            status.st_mode = S_IFDIR | 0700;
        }
        if (const int refusal = Refusal(status))
            RaiseFailure(refusal);
    }
}

} // namespace platform
