#include "Fonts.h"

#include <QFontDatabase>
#include <QHash>

namespace platform {

QString InstalledFace(const QString& face)
{
    static QHash<QString, QString> resolved;
    const auto found = resolved.constFind(face);
    if (found != resolved.constEnd())
        return *found;

    QString result = face;
    if (!QFontDatabase::hasFamily(face)) {
        const QString twin = QStringLiteral("Liberation Sans");
        result = QFontDatabase::hasFamily(twin) ? twin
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
    return Font(QStringLiteral("MS Sans Serif"), 8.25);
}

} // namespace platform
