// The Print command: the system Print dialog, then the document on the system printer.
#include "printing/Form4.h"

#include "catalogue/Module1.h"
#include "catalogue/LanguageTexts.h"
#include "platform/print/CommonDialog.h"
#include "platform/print/Printer.h"
#include "platform/controls/RichTextBox.h"
#include "platform/RuntimeError.h"
#include "catalogue/SystemReason.h"

#include <QMessageBox>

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
    const Module1::Form4Texts& captions = Module1::Textes().form4;
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(captions.echecTitre),
                    QString::fromUtf8(captions.echecMessage)
                        .arg(SystemReason(*echec, Module1::LangueActive, ReasonOf::Printing)),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("ErreurImpression"));
    box.exec();
}
