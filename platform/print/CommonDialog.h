#pragma once
// CommonDialog: the system Print dialog over QPrintDialog, on the program's printer
// (Printer::System()), modal over its owner window. Flags use the print dialog's bits
// (1 selection preselected, 2 page range preselected, 4 no selection option, 8 no
// page-range option); a confirmed dialog writes the user's choices into the printer and
// the chosen range back into Flags. Without page numbers (8), the dialog keeps every
// page-range choice disabled (Qt's own, and a print server's page list and odd/even
// set), and the printer prints every page it is given. ShowPrinter() returns when the
// user confirms; on a cancel it raises CancelError (32755) if CancelError() is set; a
// print server that does not answer raises PrinterError (ETIMEDOUT) before it opens.

#include <QObject>
#include <QtGlobal>

#include <functional>

class QPrintDialog;
class QWidget;

namespace platform {

class CommonDialog : public QObject {
    Q_OBJECT
public:
    enum PrinterFlag : qint32 {
        cdlPDAllPages = 0x0,
        cdlPDSelection = 0x1,
        cdlPDPageNums = 0x2,
        cdlPDNoSelection = 0x4,
        cdlPDNoPageNums = 0x8,
    };

    explicit CommonDialog(QWidget* owner);

    bool CancelError() const { return m_cancelError; }
    void setCancelError(bool cancelError) { m_cancelError = cancelError; }

    qint32 Flags() const { return m_flags; }
    void setFlags(qint32 flags) { m_flags = flags; }

    void ShowPrinter();

    // Stands in for the user: given the dialog as it would open (options and range set,
    // not shown), answers true to confirm or false to cancel. Empty: the real dialog.
    using Answer = std::function<bool(QPrintDialog& dialog)>;
    static void setAnswerForTesting(Answer answer);

private:
    QWidget* m_owner;
    bool m_cancelError = false;
    qint32 m_flags = 0;
};

} // namespace platform
