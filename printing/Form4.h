#pragma once
// The print preview: the whole catalogue of the active language composed into one
// formatted document, which the user can print whole, or only the part selected.
// Shown modally over the window it is opened from; deleted when closed.

#include "widgets/FormKeys.h"

#include <QString>
#include <QtGlobal>

class QPrinter;
class QPushButton;
class QTextEdit;

class Form4 : public widgets::FormDialog {
    Q_OBJECT
public:
    // Composes the document from Module1's texts as they stand now; it is laid out when the
    // window is first shown.
    explicit Form4(QWidget* parent = nullptr);

    // The program's printer: the settings the Print dialog edits, kept for the session.
    // Made on first use, as it asks the print server for its queues.
    static QPrinter& Printer();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private Q_SLOTS:
    void Command1_Click();
    void Command2_Click();

private:
    void CreateControls();
    void Form_Load();
    void AjouterGras(QString Texte, const qint16& Taille);
    void AjouterNormal(QString Texte, const qint16& Taille);

    QTextEdit* RichTextBox1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};
