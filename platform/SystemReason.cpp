/*
 * Chooses a short French or English phrase for the errno that a RuntimeError carries. Codes that
 * come to the same thing for the user share a phrase, as EACCES and EPERM do, so the exact code
 * can't be told from the text.
 */
#include "platform/SystemReason.h"

#include "platform/RuntimeError.h"

#include <cerrno>

namespace platform {

QString SystemReason(const RuntimeError& error, bool french)
{
    switch (error.SystemError()) {
    case EACCES:
    case EPERM:
        return french ? QStringLiteral("accès refusé") : QStringLiteral("permission denied");
    case EROFS:
        return french ? QStringLiteral("le disque est en lecture seule") : QStringLiteral("the disk is read-only");
    case EISDIR:
        return french ? QStringLiteral("un dossier porte ce nom") : QStringLiteral("a folder of that name is in the way");
    case ELOOP:
        return french ? QStringLiteral("un lien symbolique porte ce nom")
                      : QStringLiteral("a symbolic link of that name is in the way");
    case ENOSPC:
    case EDQUOT:
        return french ? QStringLiteral("le disque est plein") : QStringLiteral("no space left on the disk");
    case EFBIG:
        return french ? QStringLiteral("le fichier dépasse la taille permise")
                      : QStringLiteral("the file is larger than allowed");
    case ENOENT:
    case ENOTDIR:
        return french ? QStringLiteral("le dossier n'existe pas") : QStringLiteral("the folder does not exist");
    // A code not listed above, zero included, falls back to the error's own words: its detail, or
    // its description when the detail is empty. The language flag has no effect here.
    default:
        return error.Detail().isEmpty() ? error.Description() : error.Detail();
    }
}

} // namespace platform
