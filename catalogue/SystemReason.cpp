#include "catalogue/SystemReason.h"

#include "catalogue/LanguageTexts.h"
#include "platform/RuntimeError.h"

#include <cerrno>

namespace {

struct ReasonWords {
    int error;
    Module1::Reason words;
    ReasonOf where;
    bool serverWords = false; // the print server's own words follow, when it gave some
};

using Module1::Reason;

const ReasonWords Reasons[] = {
    {EACCES, Reason::Denied, ReasonOf::File},
    {EPERM, Reason::Denied, ReasonOf::File},
    {EROFS, Reason::ReadOnly, ReasonOf::File},
    {EISDIR, Reason::FolderInTheWay, ReasonOf::File},
    {ELOOP, Reason::LinkInTheWay, ReasonOf::File},
    {ENOSPC, Reason::DiskFull, ReasonOf::File},
    {EDQUOT, Reason::DiskFull, ReasonOf::File},
    {EFBIG, Reason::TooLarge, ReasonOf::File},
    {ENOENT, Reason::NoFolder, ReasonOf::File},
    {ENOTDIR, Reason::NoFolder, ReasonOf::File},
    {ENODEV, Reason::NoPrinter, ReasonOf::Printing},
    {ECONNREFUSED, Reason::PrinterRefused, ReasonOf::Printing, true},
    {ETIMEDOUT, Reason::ServerSilent, ReasonOf::Printing, true},
    {EIO, Reason::PrinterOrDisk, ReasonOf::Printing},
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
    for (const ReasonWords& reason : Reasons) {
        // A file's reasons hold for the printer too: it may print to a file.
        if (reason.error == error.SystemError() && (reason.where == ReasonOf::File || reason.where == where))
            return QString::fromUtf8(Module1::TextesDe(langue).reasons[int(reason.words)])
                + (reason.serverWords ? ServerWords(error) : QString());
    }
    return error.Detail().isEmpty() ? error.Description() : error.Detail();
}
