#pragma once
// The print preview: the whole catalogue of the active language composed into one
// formatted document, which the user can print whole, or only the part selected.
// Shown modally without an owner; deleted when closed.

#include "platform/controls/FormKeys.h"

#include <QString>
#include <QtGlobal>

class QPushButton;

namespace platform {
class CommonDialog;
class RichTextBox;
} // namespace platform

class Form4 : public platform::FormDialog {
    Q_OBJECT
public:
    // Composes the document from Module1's texts as they stand now; it is laid out when the
    // window is first shown.
    explicit Form4(QWidget* parent = nullptr);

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

    platform::RichTextBox* RichTextBox1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    platform::CommonDialog* CommonDialog1 = nullptr;
};
