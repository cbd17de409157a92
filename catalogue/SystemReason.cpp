/*
 * Turns an error raised by the platform into a short reason in French or English. SystemReason
 * looks up the error's errno in a fixed table, drops the printing rows unless the caller was
 * printing, and may add the print server's own words through ServerWords. An errno that finds no
 * usable row falls back to the text the error itself carries, so that text may be in another
 * language than the one asked for.
 */
#include "catalogue/SystemReason.h"

#include "platform/RuntimeError.h"

#include <cerrno>

namespace {

// One row per errno. Rows that leave out the last field get false, so their reason stands alone.
struct ReasonWords {
    int error;
    const char* french;
    const char* english;
    ReasonOf where;
    bool serverWords = false; // the print server's own words follow, when it gave some
};

// The search returns the first usable row, so a second row for the same errno and place would
// never be reached. No row has errno 0, which sends an error without a system code to the
// fallback.
const ReasonWords Reasons[] = {
    {EACCES, "accès refusé", "permission denied", ReasonOf::File},
    {EPERM, "accès refusé", "permission denied", ReasonOf::File},
    {EROFS, "le disque est en lecture seule", "the disk is read-only", ReasonOf::File},
    {EISDIR, "un dossier porte ce nom", "a folder of that name is in the way", ReasonOf::File},
    {ELOOP, "un lien symbolique porte ce nom", "a symbolic link of that name is in the way", ReasonOf::File},
    {ENOSPC, "le disque est plein", "no space left on the disk", ReasonOf::File},
    {EDQUOT, "le disque est plein", "no space left on the disk", ReasonOf::File},
    {EFBIG, "le fichier dépasse la taille permise", "the file is larger than allowed", ReasonOf::File},
    {ENOENT, "le dossier n'existe pas", "the folder does not exist", ReasonOf::File},
    {ENOTDIR, "le dossier n'existe pas", "the folder does not exist", ReasonOf::File},
    {ENODEV, "aucune imprimante n'est choisie", "no printer is chosen", ReasonOf::Printing},
    {ECONNREFUSED, "l'imprimante a refusé le document", "the printer refused the document", ReasonOf::Printing, true},
    {ETIMEDOUT, "le serveur d'impression n'a pas répondu", "the print server did not answer", ReasonOf::Printing,
     true},
    {EIO, "l'imprimante ou le disque a refusé le document", "the printer or the disk refused the document",
     ReasonOf::Printing},
};

// The server's words after the reason, " (words)", without their closing full stop.
QString ServerWords(const platform::RuntimeError& error)
{
    // Trimmed first, so that a line end after the last full stop does not hide it from the loop
    // below.
    QString words = error.Detail().trimmed();
    while (words.endsWith(QLatin1Char('.')))
        words.chop(1);
    // "Out of paper.\n" becomes " (Out of paper)". Words that are empty, or nothing but full
    // stops, give no brackets at all.
    return words.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(words);
}

} // namespace

QString SystemReason(const platform::RuntimeError& error, qint16 langue, ReasonOf where)
{
    // ENOENT gives the folder reason for both places, while ECONNREFUSED is passed over unless
    // `where` is Printing.
    for (const ReasonWords& reason : Reasons) {
        if (reason.error != error.SystemError())
            continue;
        // A file's reasons hold for the printer too: it may print to a file.
        if (reason.where == ReasonOf::File || reason.where == where)
            return QString::fromUtf8(langue == 1 ? reason.french : reason.english)
                + (reason.serverWords ? ServerWords(error) : QString());
    }
    // Also reached when a row matched but belongs to printing: ETIMEDOUT met with ReasonOf::File
    // ends here. The description is used when there is no detail.
    return error.Detail().isEmpty() ? error.Description() : error.Detail();
}
