#include "platform/files/App.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace platform {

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

QString App::UserConfigFolder(const QString& program)
{
    // Read directly: QDir::homePath() answers "/" when HOME is unset, and a relative
    // value would put the file wherever the program was started from.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(config))
        return QDir::cleanPath(config + QLatin1Char('/') + program);
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home))
        return QDir::cleanPath(home + QStringLiteral("/.config/") + program);
    return QStringLiteral("/nonexistent/.config/") + program;
}

bool App::CreateUserFolder(const QString& folder)
{
    if (folder.startsWith(QStringLiteral("/nonexistent/")))
        return false;
    const QString clean = QDir::cleanPath(folder);
    // Each missing level from the top down, so that every new one is 0700 whatever the umask.
    int from = 1;
    while (from <= clean.size()) {
        int end = clean.indexOf(QLatin1Char('/'), from);
        if (end < 0)
            end = clean.size();
        const QByteArray level = QFile::encodeName(clean.left(end));
        if (::mkdir(level.constData(), 0700) == 0)
            ::chmod(level.constData(), 0700);
        else if (errno != EEXIST)
            return false;
        from = end + 1;
    }
    return QFileInfo(clean).isDir();
}

} // namespace platform
