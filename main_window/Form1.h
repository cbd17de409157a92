#pragma once
// The main window: the catalogue tree on the left, the details frame on the right,
// and the File, Language, Print and About commands; Ctrl+Q, Ctrl+P and F1 answer as Quit, Print
// and About do, Ctrl+C on the tree copies what the node shows, and Ctrl+F opens a field over the
// empty band above the tree that narrows the tree to the entries holding a text.

#include <QMainWindow>
#include <QSet>
#include <QStringList>

class QAction;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPoint;
class QPlainTextEdit;
class QShortcut;
class QTreeWidgetItem;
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
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    void CreateShortcuts();
    void CopierNoeud();
    QString TexteAffiche(int index) const;
    void OuvrirRecherche();
    void Filtrer(const QString& text);
    void ChoisirPremier();
    void FermerRecherche();
    void RestaurerArbre();
    void AnnoncerResultats(int count);
    void AnnoncerDepliage(QTreeWidgetItem* node);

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

    QLineEdit* TxtRecherche = nullptr;
    QShortcut* m_escape = nullptr;
    // Each node's caption, code, example and description folded for the search, by index.
    QStringList m_replies;
    // The tree as the find field found it, put back when it closes; and the entry the user
    // chose among the matches, which stays chosen. Its nodes live until the language switch,
    // which closes the field first; the field's opening takes them anew.
    QSet<QTreeWidgetItem*> m_ouverts;
    QTreeWidgetItem* m_selection = nullptr;
    QTreeWidgetItem* m_courant = nullptr;
    int m_defilement = 0;
    QTreeWidgetItem* m_choisi = nullptr;
    bool m_silence = false;
};
