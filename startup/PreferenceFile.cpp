#include "startup/PreferenceFile.h"

#include "platform/files/App.h"
#include "platform/files/Conversion.h"
#include "platform/files/FileAttributes.h"
#include "platform/RuntimeError.h"
#include "platform/files/SequentialFile.h"

#include <QDir>

namespace Module1 {

QString CheminFichierLangue()
{
    // An installed program keeps one file per user and never writes into its prefix.
    // Every call that finds the folder missing is followed by a write (the first 0, or
    // the chosen language), so creating it here is creating it at the first write.
    if (platform::App::Installed(QStringLiteral(QUILLMARK_INSTALLED_MARKER))) {
        const QString folder = platform::App::UserConfigFolder(QStringLiteral("quillmark"));
        platform::App::CreateUserFolder(folder);
        return folder + QStringLiteral("/lang.dat");
    }
    QString folder = platform::App::Path();
    // At the root the folder already ends in the separator.
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder + QStringLiteral("lang.dat");
}

qint16 LireLangue()
{
    const QString path = CheminFichierLangue();
    if (!FichierExiste(path))
        EcrireLangue(path, 0);

    platform::InputFile file(path);
    // The line goes straight into the conversion: a file of any size costs no more
    // memory than a short one, and reading stops once the line cannot convert.
    platform::CIntReader line;
    file.LineInput(line);
    file.Close();
    return line.Value();
}

bool FichierExiste(QString path)
{
    try {
        return (platform::GetAttr(path) & platform::vbDirectory) == 0;
    } catch (const platform::RuntimeError&) {
        return false;
    }
}

void EcrireLangue(QString path, qint16 value)
{
    platform::OutputFile file(path);
    file.Print(value);
    file.Close();
}

} // namespace Module1
