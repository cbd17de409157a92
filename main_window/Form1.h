#pragma once
// The main window: the catalogue tree on the left, the details frame on the right,
// and the File, Language, Print and About commands.

#include <QMainWindow>

class QAction;
class QEvent;
class QGroupBox;
class QLabel;
class QMenu;
class QPoint;
class QPlainTextEdit;
class TreeView1Control;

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
    void MenuDuChamp(QLabel* field, const QPoint& pos);

    TreeView1Control* TreeView1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* LblMessage = nullptr;
    QLabel* LblExemple = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPlainTextEdit* LblDescription = nullptr;
    QLabel* Label4 = nullptr;

    QMenu* mnuFichier = nullptr;
    QAction* mnuQuitter = nullptr;
    QMenu* mnulangue = nullptr;
    QAction* mnufrancais = nullptr;
    QAction* mnuenglish = nullptr;
    QAction* mnuimpression = nullptr;
    QAction* mnuApropos = nullptr;
};
