/*
 * Shows the print dialog for the shared system printer and carries the print range both ways
 * through m_flags: the flags choose what is offered and preselected, and a confirmed dialog writes
 * the chosen range back. A function set for testing answers in place of the user.
 */
#include "platform/CommonDialog.h"

#include "platform/Printer.h"
#include "platform/RuntimeError.h"

#include <QPrintDialog>
#include <QWidget>

namespace platform {

namespace {

CommonDialog::Answer& TestAnswer()
{
    static CommonDialog::Answer answer;
    return answer;
}

} // namespace

CommonDialog::CommonDialog(QWidget* owner) : QObject(owner), m_owner(owner) {}

void CommonDialog::setAnswerForTesting(Answer answer)
{
    TestAnswer() = std::move(answer);
}

void CommonDialog::ShowPrinter()
{
    QPrintDialog dialog(&Printer::System().Device(), m_owner);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    const bool selectionOffered = !(m_flags & cdlPDNoSelection);
    const bool pagesOffered = !(m_flags & cdlPDNoPageNums);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, selectionOffered);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pagesOffered);
    // A range is preselected only if it is offered, and the selection wins over pages when both
    // flags are set.
    if ((m_flags & cdlPDSelection) && selectionOffered)
        dialog.setPrintRange(QAbstractPrintDialog::Selection);
    else if ((m_flags & cdlPDPageNums) && pagesOffered)
        dialog.setPrintRange(QAbstractPrintDialog::PageRange);
    else
        dialog.setPrintRange(QAbstractPrintDialog::AllPages);

    const bool confirmed = TestAnswer() ? TestAnswer()(dialog) : dialog.exec() == QDialog::Accepted;
    if (!confirmed) {
        // Cancelling leaves m_flags as they were; it raises an error only when m_cancelError is
        // set.
        if (m_cancelError)
            throw RuntimeError(RuntimeError::CancelError);
        return;
    }

    // Both bits are cleared first, so choosing all pages leaves neither set.
    m_flags &= ~(cdlPDSelection | cdlPDPageNums);
    if (dialog.printRange() == QAbstractPrintDialog::Selection)
        m_flags |= cdlPDSelection;
    else if (dialog.printRange() == QAbstractPrintDialog::PageRange)
        m_flags |= cdlPDPageNums;
}

} // namespace platform
