#pragma once
// The main window: the catalogue tree on the left, the details frame on the right,
// and the File, Language, Print and About commands.

#include <QMainWindow>

class QAction;
class QEvent;
class QGroupBox;
class QMenu;

namespace platform {
class Label;
class TextBox;
class TreeView;
} // namespace platform

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    // Loads the window in the language of Module1::LangueActive; deleted when closed.
    explicit Form1(QWidget* parent = nullptr);

private Q_SLOTS:
    void TreeView1_Click();
    void mnuQuitter_Click();
    void mnufrancais_Click();
    void mnuenglish_Click();
    void mnuimpression_Click();
    void mnuApropos_Click();

protected:
    bool event(QEvent* event) override;

private:
    void CreateControls();
    void CreateDescription();
    void CreateMenus();
    void Form_Load();
    void RemplirEtConstruire();
    void TraduireInterface();
    void AfficherInfo();
    void ChangerLangue();

    platform::TreeView* TreeView1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    platform::Label* LblMessage = nullptr;
    platform::Label* LblExemple = nullptr;
    platform::Label* Label1 = nullptr;
    platform::Label* Label2 = nullptr;
    platform::Label* Label3 = nullptr;
    platform::TextBox* LblDescription = nullptr;
    platform::Label* Label4 = nullptr;

    QMenu* mnuFichier = nullptr;
    QAction* mnuQuitter = nullptr;
    QMenu* mnulangue = nullptr;
    QAction* mnufrancais = nullptr;
    QAction* mnuenglish = nullptr;
    QAction* mnuimpression = nullptr;
    QAction* mnuApropos = nullptr;
};
