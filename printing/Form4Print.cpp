// The Print command: the system Print dialog, then the document on the system printer.
#include "printing/Form4.h"

#include "platform/CommonDialog.h"
#include "platform/Printer.h"
#include "platform/RichTextBox.h"
#include "platform/RuntimeError.h"

using platform::CommonDialog;
using platform::RuntimeError;

namespace {

// One step of the command. A failure is passed over so the next step still runs; only
// the user's cancel goes on, to end the whole command.
template <typename Step>
void Etape(Step&& step)
{
    try {
        step();
    } catch (const RuntimeError& error) {
        if (error.Number() == RuntimeError::CancelError)
            throw;
    }
}

} // namespace

void Form4::Command1_Click()
{
    CommonDialog1->setCancelError(true);
    try {
        Etape([this] { CommonDialog1->setFlags(CommonDialog::cdlPDNoPageNums); });
        qint32 longueur = 0;
        Etape([&] { longueur = RichTextBox1->SelLength(); });
        Etape([&] {
            const qint32 choix = longueur == 0 ? CommonDialog::cdlPDAllPages : CommonDialog::cdlPDSelection;
            CommonDialog1->setFlags(CommonDialog1->Flags() + choix);
        });
        Etape([this] { CommonDialog1->ShowPrinter(); });

        platform::Printer& Printer = platform::Printer::System();
        Etape([&] { Printer.Print(); });
        Etape([&] { RichTextBox1->SelPrint(Printer.hDC()); });
        Etape([&] { Printer.EndDoc(); });
    } catch (const RuntimeError&) {
        // The user cancelled the Print dialog: nothing is printed and nothing is said.
    }
}
