#pragma once
// CommonDialog: the system Print dialog over QPrintDialog, on Printer::System(), modal
// over its owner window; a confirmed dialog writes the user's choices into the printer and
// the chosen range back into Flags.

#include <QObject>
#include <QtGlobal>

#include <functional>

class QPrintDialog;
class QWidget;

namespace platform {

class CommonDialog : public QObject {
    Q_OBJECT
public:
    // Without page numbers (cdlPDNoPageNums), every page-range choice stays disabled (Qt's
    // own, and a print server's page list and odd/even set) and every page given is printed.
    enum PrinterFlag : qint32 {
        cdlPDAllPages = 0x0,
        cdlPDSelection = 0x1,   // the selection preselected
        cdlPDPageNums = 0x2,    // a page range preselected
        cdlPDNoSelection = 0x4, // no selection option
        cdlPDNoPageNums = 0x8,  // no page-range option
    };

    explicit CommonDialog(QWidget* owner);

    bool CancelError() const { return m_cancelError; }
    void setCancelError(bool cancelError) { m_cancelError = cancelError; }

    qint32 Flags() const { return m_flags; }
    void setFlags(qint32 flags) { m_flags = flags; }

    // Returns when the user confirms; on a cancel raises CancelError (32755) if CancelError()
    // is set; a print server that does not answer raises PrinterError (ETIMEDOUT) before it opens.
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
