#include "startup/PreferenceFile.h"

#include "platform/RuntimeError.h"
#include "platform/files/App.h"
#include "platform/files/SequentialFile.h"
#include "startup/Conversion.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <sys/stat.h>
#include <unistd.h>

namespace Module1 {

namespace {

bool Installed()
{
    return platform::App::Installed(QStringLiteral(QUILLMARK_INSTALLED_MARKER));
}

} // namespace

QString CheminFichierLangue()
{
    // An installed program keeps one file per user and never writes into its prefix.
    // Every call that finds the folder missing is followed by a write (the first 0, or
    // the chosen language), so creating it here is creating it at the first write.
    if (Installed()) {
        const QString folder = platform::App::UserConfigFolder(QStringLiteral("quillmark"));
        try {
            platform::App::CreateUserFolder(folder);
        } catch (const platform::RuntimeError&) {
            // Said by the write that follows, which tries again.
        }
        return folder + QStringLiteral("/lang.dat");
    }
    const QString folder = platform::App::Path();
    // A folder that cannot be named is no folder: the empty path can be neither read
    // nor written, where a guess ("/", the current folder) would be someone else's file.
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(QStringLiteral("lang.dat"));
}

qint16 LireLangue()
{
    const QString path = CheminFichierLangue();
    if (!FichierExiste(path)) {
        EcrireLangue(path, 0);
    } else {
        // A write killed earlier leaves its temporary beside the file until the next write,
        // which may be many starts away: one that only reads removes it too, and only where
        // a write would go (for an installed program, the settings folder checked again).
        try {
            if (Installed()) {
                // In the very folder that was checked, as a write would be.
                const QFileInfo file(path);
                const int folder = platform::App::OpenUserFolder(file.path());
                const auto closing = qScopeGuard([folder] { ::close(folder); });
                platform::OutputFile::RemoveLeftovers(folder, file.fileName());
            } else {
                platform::OutputFile::RemoveLeftovers(path);
            }
        } catch (const platform::RuntimeError&) {
            // The file is read all the same; the next write sweeps.
        }
    }

    platform::InputFile file(path);
    // The line goes straight into the conversion: a file of any size costs no more
    // memory than a short one, and reading stops once the line cannot convert.
    CIntReader line;
    file.LineInput([&line](QChar c) { return line.Add(c); });
    file.Close();
    return line.Value();
}

bool FichierExiste(QString path)
{
    // A NUL would cut the name short and stat another file.
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    return !native.isEmpty() && !native.contains('\0') && ::stat(native.constData(), &status) == 0
        && !S_ISDIR(status.st_mode);
}

void EcrireLangue(QString path, qint16 value)
{
    // The settings folder is checked again right before the write, and a failure to
    // make it is reported with the cause its own step met.
    if (Installed()) {
        // Written in the very folder that was checked: a link swapped on the way since
        // cannot move the file.
        const QFileInfo file(path);
        const int folder = platform::App::OpenUserFolder(file.path());
        const auto closing = qScopeGuard([folder] { ::close(folder); });
        platform::OutputFile output(folder, file.fileName());
        output.Print(value);
        output.Close();
        return;
    }
    platform::OutputFile file(path);
    file.Print(value);
    file.Close();
}

} // namespace Module1
