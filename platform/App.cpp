#include "platform/App.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

} // namespace platform
