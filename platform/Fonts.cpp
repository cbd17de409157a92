#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QHash>

namespace platform {

QString InstalledFace(const QString& face)
{
    static QHash<QString, QString> resolved;
    const auto found = resolved.constFind(face);
    if (found != resolved.constEnd())
        return *found;

    // The installed families, not hasFamily(): that asks fontconfig to resolve aliases,
    // which costs more than the rest of the start-up together.
    const QStringList installed = QFontDatabase::families();
    QString result = face;
    if (!installed.contains(face, Qt::CaseInsensitive)) {
        const QString twin = QStringLiteral("Liberation Sans");
        result = installed.contains(twin, Qt::CaseInsensitive)
            ? twin
            : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }
    resolved.insert(face, result);
    return result;
}

QFont Font(const QString& face, qreal points, bool bold, bool underline)
{
    QFont font(InstalledFace(face));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QFont DefaultWindowFont()
{
    const QString face = InstalledFace(QStringLiteral("MS Sans Serif"));
    QFont font = Font(face, 8.25);
    // Liberation Sans runs about 3% wider than MS Sans Serif, which the windows were
    // laid out with; narrowing it by as much keeps every fixed caption within its control.
    if (face != QLatin1String("MS Sans Serif"))
        font.setStretch(97);
    return font;
}

} // namespace platform
