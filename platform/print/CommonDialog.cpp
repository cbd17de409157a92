#include "platform/print/CommonDialog.h"

#include "platform/print/Printer.h"
#include "platform/RuntimeError.h"

#include <QEvent>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace platform {

namespace {

// The CUPS job options that Qt's dialog keeps in the print engine, as key/value pairs.
constexpr auto CupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Qt's dialog enables its page-range choices again for every print server queue,
// whatever the options say, and adds a server-side page list and odd/even page set.
// The choices that the flags take away are kept disabled here, however often the
// dialog turns them back on.
class RangeLock : public QObject {
public:
    RangeLock(QPrintDialog& dialog, bool pagesOffered) : QObject(&dialog)
    {
        QStringList names{QStringLiteral("printCurrentPage"), QStringLiteral("pageSetCombo")};
        if (!pagesOffered)
            names << QStringLiteral("printRange") << QStringLiteral("from") << QStringLiteral("to")
                  << QStringLiteral("pagesRadioButton") << QStringLiteral("pagesLineEdit");
        for (const QString& name : names)
            for (QWidget* widget : dialog.findChildren<QWidget*>(name)) {
                widget->installEventFilter(this);
                widget->setEnabled(false);
            }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isEnabled())
                widget->setEnabled(false);
        }
        return false;
    }
};

class PrintDialog : public QPrintDialog {
public:
    PrintDialog(QPrinter* printer, QWidget* owner, bool pagesOffered)
        : QPrintDialog(printer, owner), m_pagesOffered(pagesOffered)
    {
    }

    void setVisible(bool visible) override
    {
        QPrintDialog::setVisible(visible);
        if (visible && !m_lock)
            m_lock = new RangeLock(*this, m_pagesOffered);
    }

    // Qt's dialog asks the print server about the chosen queue again when it is
    // confirmed, on this thread: a server that stopped answering meanwhile ends it here.
    void accept() override
    {
        try {
            Printer::CheckServer();
        } catch (const RuntimeError& error) {
            m_failure = error;
            QDialog::reject();
            return;
        }
        QPrintDialog::accept();
    }

    const std::optional<RuntimeError>& Failure() const { return m_failure; }

private:
    bool m_pagesOffered;
    std::optional<RuntimeError> m_failure;
    RangeLock* m_lock = nullptr;
};

// Whatever range the dialog let through, the job holds every page that is drawn: the
// caller decides what is drawn. Server-side page lists and odd/even sets are dropped.
void PrintEveryPage(QPrinter& printer, bool selection)
{
    printer.setPrintRange(selection ? QPrinter::Selection : QPrinter::AllPages);
    printer.setFromTo(0, 0);
    QPrintEngine* engine = printer.printEngine();
    const QStringList options = engine ? engine->property(CupsOptions).toStringList() : QStringList();
    QStringList kept;
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        if (options[i] == QLatin1String("page-ranges") || options[i] == QLatin1String("page-set"))
            continue;
        kept << options[i] << options[i + 1];
    }
    if (kept.size() != options.size())
        engine->setProperty(CupsOptions, kept);
}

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
    // The dialog asks the print server for its queues on the user-interface thread.
    Printer::CheckServer();
    const bool pagesOffered = !(m_flags & cdlPDNoPageNums);
    PrintDialog dialog(&Printer::System().Device(), m_owner, pagesOffered);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    const bool selectionOffered = !(m_flags & cdlPDNoSelection);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, selectionOffered);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pagesOffered);
    if ((m_flags & cdlPDSelection) && selectionOffered)
        dialog.setPrintRange(QAbstractPrintDialog::Selection);
    else if ((m_flags & cdlPDPageNums) && pagesOffered)
        dialog.setPrintRange(QAbstractPrintDialog::PageRange);
    else
        dialog.setPrintRange(QAbstractPrintDialog::AllPages);

    const bool confirmed = TestAnswer() ? TestAnswer()(dialog) : dialog.exec() == QDialog::Accepted;
    if (dialog.Failure())
        throw *dialog.Failure();
    if (!confirmed) {
        if (m_cancelError)
            throw RuntimeError(RuntimeError::CancelError);
        return;
    }

    m_flags &= ~(cdlPDSelection | cdlPDPageNums);
    if (dialog.printRange() == QAbstractPrintDialog::Selection)
        m_flags |= cdlPDSelection;
    else if (dialog.printRange() == QAbstractPrintDialog::PageRange && pagesOffered)
        m_flags |= cdlPDPageNums;
    if (!pagesOffered)
        PrintEveryPage(Printer::System().Device(), dialog.printRange() == QAbstractPrintDialog::Selection);
}

} // namespace platform
