#include "widgets/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace widgets {

QString InstalledFace(const QString& face)
{
    // The installed families, read once, not hasFamily(): that asks fontconfig to resolve
    // aliases, which costs more than the rest of the start-up together.
    static const QStringList installed = QFontDatabase::families();
    if (installed.contains(face, Qt::CaseInsensitive))
        return face;
    const QString twin = QStringLiteral("Liberation Sans");
    return installed.contains(twin, Qt::CaseInsensitive) ? twin
                                                         : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QFont Font(const QString& face, qreal points, bool bold, bool underline)
{
    const QString installed = InstalledFace(face);
    QFont font(installed);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    // Liberation Sans runs about 3% wider than MS Sans Serif, which the windows were
    // laid out with; narrowing it by as much keeps every fixed caption within its
    // control. Stated for every face, never inherited: Arial's twin keeps Arial's widths.
    const bool narrowed = face.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0
                          && installed.compare(face, Qt::CaseInsensitive) != 0;
    font.setStretch(narrowed ? 97 : int(QFont::Unstretched));
    return font;
}

QFont DefaultWindowFont()
{
    return Font(QStringLiteral("MS Sans Serif"), 8.25);
}

} // namespace widgets
