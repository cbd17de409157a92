// The Print command: the system Print dialog, then the document on the system printer.
#include "printing/Form4.h"

#include "catalogue/Module1.h"
#include "platform/CommonDialog.h"
#include "platform/Printer.h"
#include "platform/RichTextBox.h"
#include "platform/RuntimeError.h"
#include "platform/SystemReason.h"

#include <QMessageBox>

#include <cerrno>
#include <optional>

using platform::CommonDialog;
using platform::RuntimeError;

namespace {

// One step of the command. A failure does not stop the next step; the first one is
// kept for the message at the end. Only the user's cancel goes on, to end the command.
template <typename Step>
void Etape(std::optional<RuntimeError>& echec, Step&& step)
{
    try {
        step();
    } catch (const RuntimeError& error) {
        if (error.Number() == RuntimeError::CancelError)
            throw;
        if (!echec)
            echec = error;
    }
}

// The print server's own words, when it gave some, after the reason: " (words)".
QString Dires(const RuntimeError& error)
{
    QString dires = error.Detail().trimmed();
    while (dires.endsWith(QLatin1Char('.')))
        dires.chop(1);
    return dires.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(dires);
}

// The reason in the user's language: the printer's own failures here, the rest as the
// system words them.
QString Raison(const RuntimeError& error, bool francais)
{
    switch (error.SystemError()) {
    case ENODEV:
        return francais ? QStringLiteral("aucune imprimante n'est choisie") : QStringLiteral("no printer is chosen");
    case ECONNREFUSED:
        return (francais ? QStringLiteral("l'imprimante a refusé le document")
                         : QStringLiteral("the printer refused the document"))
               + Dires(error);
    case ETIMEDOUT:
        return (francais ? QStringLiteral("le serveur d'impression n'a pas répondu")
                         : QStringLiteral("the print server did not answer"))
               + Dires(error);
    case EIO:
        return francais ? QStringLiteral("l'imprimante ou le disque a refusé le document")
                        : QStringLiteral("the printer or the disk refused the document");
    default:
        return platform::SystemReason(error, francais);
    }
}

} // namespace

void Form4::Command1_Click()
{
    CommonDialog1->setCancelError(true);
    std::optional<RuntimeError> echec;
    try {
        Etape(echec, [this] { CommonDialog1->setFlags(CommonDialog::cdlPDNoPageNums); });
        qint32 longueur = 0;
        Etape(echec, [&] { longueur = RichTextBox1->SelLength(); });
        Etape(echec, [&] {
            const qint32 choix = longueur == 0 ? CommonDialog::cdlPDAllPages : CommonDialog::cdlPDSelection;
            CommonDialog1->setFlags(CommonDialog1->Flags() + choix);
        });
        Etape(echec, [this] { CommonDialog1->ShowPrinter(); });

        platform::Printer& Printer = platform::Printer::System();
        Etape(echec, [&] { Printer.Print(); });
        Etape(echec, [&] { RichTextBox1->SelPrint(Printer.hDC()); });
        Etape(echec, [&] { Printer.EndDoc(); });
    } catch (const RuntimeError&) {
        // The user cancelled the Print dialog: nothing is printed and nothing is said.
        return;
    }
    if (!echec)
        return;
    // A document that never reached the printer or the file must not look printed.
    const bool francais = Module1::LangueActive == 1;
    QMessageBox box(QMessageBox::Warning, francais ? QStringLiteral("Impression") : QStringLiteral("Print"),
                    (francais ? QStringLiteral("Le document n'a pas pu être imprimé : %1.")
                              : QStringLiteral("The document could not be printed: %1."))
                        .arg(Raison(*echec, francais)),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("ErreurImpression"));
    box.exec();
}
