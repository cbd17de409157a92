#include "main_window/Form1.h"

#include "about/AboutBox.h"
#include "catalogue/Module1.h"
#include "main_window/TreeView1.h"
#include "platform/RuntimeError.h"
#include "platform/controls/Placement.h"
#include "printing/Form4.h"
#include "program_icon/ProgramIcon.h"
#include "widgets/Fonts.h"
#include "widgets/Form.h"
#include "widgets/Named.h"
#include "widgets/SystemColors.h"
#include "widgets/Twips.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidgetItemIterator>

#include <functional>

using namespace Module1;
using widgets::Named;
using widgets::Place;
using widgets::TwipsToPixels;

namespace {

// A text as Qt shows it: CR LF, or a lone CR, is one line break.
QString Shown(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// A text as the find field compares it: without case, accents or other marks, so that
// "invincibilite" finds "invincibilité" and "plumontray" PlumOnTray.
QString Replie(const QString& text)
{
    QString folded = text.normalized(QString::NormalizationForm_KD);
    folded.removeIf([](QChar c) { return c.isMark(); });
    return folded.toCaseFolded();
}

// A node's index in the tables, as ConstruireArbre gives it; 0, which no node has, for none.
int IndexOf(const QTreeWidgetItem* node) { return node ? node->data(0, Qt::UserRole).toInt() : 0; }

// The root and the categories have no code.
bool EstEntree(int index)
{
    return !TabCode(index).isEmpty();
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, Qt::Alignment horizontal = Qt::AlignLeft)
{
    auto* label = Named(new QLabel(text, parent), name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(horizontal | Qt::AlignTop);
    return label;
}

QLabel* FieldLabel(QWidget* parent, const char* name, const QFont& font)
{
    QLabel* field = NewLabel(parent, name, QString(), Qt::AlignHCenter);
    // One pixel wide, Qt's default line.
    field->setFrameStyle(QFrame::Box | QFrame::Plain);
    field->setFont(font);
    // The user may select a code or an example and copy it into the game, while the tree
    // keeps the keyboard. Qt gives a plain label's selected text no menu: the window does.
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    field->setFocusPolicy(Qt::NoFocus);
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    widgets::SetSystemBackColor(field, widgets::TitleBarText);
    return field;
}

// Styles draw an empty box for a cleared item; a cleared mark draws nothing here.
class ClearedMarkStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = element == CE_MenuItem ? qstyleoption_cast<const QStyleOptionMenuItem*>(option) : nullptr;
        if (item && item->checkType != QStyleOptionMenuItem::NotCheckable && !item->checked) {
            QStyleOptionMenuItem unmarked(*item);
            unmarked.checkType = QStyleOptionMenuItem::NotCheckable;
            QProxyStyle::drawControl(element, &unmarked, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

Form1::Form1(QWidget* parent) : QMainWindow(parent)
{
    widgets::SetUpForm(this, "Form1",
                        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint,
                        ProgramIcon());
    setWindowTitle(QStringLiteral("Quillmark v0.1 - By Dorvan"));

    CreateMenus();
    CreateControls();
    CreateShortcuts();

    // Client area 9345 x 5730 twips at 4185, 3855 on the screen, below the menu bar.
    const int menuHeight = menuBar()->sizeHint().height();
    setGeometry(TwipsToPixels(4185), TwipsToPixels(3855) - menuHeight, TwipsToPixels(9345),
                TwipsToPixels(5730) + menuHeight);
    platform::KeepOnScreen(this);

    Form_Load();
}

void Form1::CreateMenus()
{
    // Made in the active language, which the load sets again.
    const Form1Texts& captions = Textes().form1;
    QMenuBar* bar = menuBar();
    mnuFichier = Named(bar->addMenu(QString::fromUtf8(captions.mnuFichier)), "mnuFichier");
    mnuQuitter = Named(mnuFichier->addAction(QString::fromUtf8(captions.mnuQuitter), this, &Form1::mnuQuitter_Click),
                       "mnuQuitter");
    mnulangue = Named(bar->addMenu(QString::fromUtf8(captions.mnulangue)), "mnulangue");
    mnufrancais = Named(mnulangue->addAction(QStringLiteral("&Francais"), this, &Form1::mnufrancais_Click), "mnufrancais");
    mnuenglish = Named(mnulangue->addAction(QStringLiteral("&English"), this, &Form1::mnuenglish_Click), "mnuenglish");
    mnufrancais->setCheckable(true);
    mnuenglish->setCheckable(true);
    mnuimpression = Named(bar->addAction(QString::fromUtf8(captions.mnuimpression), this, &Form1::mnuimpression_Click),
                          "mnuimpression");
    mnuApropos = Named(bar->addAction(QString::fromUtf8(captions.mnuApropos), this, &Form1::mnuApropos_Click), "mnuApropos");
    // Drawn as the bar they hang from: a menu is a window of its own and would otherwise
    // take the application's font.
    for (QMenu* menu : {mnuFichier, mnulangue}) {
        menu->setFont(bar->font());
        auto* style = new ClearedMarkStyle;
        style->setParent(menu);
        menu->setStyle(style);
    }
}

void Form1::CreateControls()
{
    auto* client = Named(new QWidget(this), "client");
    setCentralWidget(client);

    TreeView1 = Named(new TreeView1Control(client), "TreeView1");
    Place(TreeView1, 0, 360, 3975, 5295);

    Frame1 = Named(new QGroupBox(client), "Frame1");
    Place(Frame1, 4200, 360, 5055, 5295);

    LblMessage = FieldLabel(Frame1, "LblMessage", widgets::Font(QStringLiteral("Arial"), 9, true));
    Place(LblMessage, 1200, 480, 3015, 375);
    LblExemple = FieldLabel(Frame1, "LblExemple", widgets::Font(QStringLiteral("Arial"), 9.75));
    Place(LblExemple, 1200, 1080, 3015, 375);

    Label1 = NewLabel(Frame1, "Label1", QStringLiteral("Code"));
    Place(Label1, 240, 600, 735, 255);
    Label2 = NewLabel(Frame1, "Label2", QString::fromUtf8(Textes().form1.Label2));
    Place(Label2, 240, 1200, 735, 255);
    Label3 = NewLabel(Frame1, "Label3", QStringLiteral("Description :"));
    Place(Label3, 120, 2160, 1695, 255);

    Label4 = NewLabel(Frame1, "Label4", QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    widgets::SetSystemBackColor(Label4, widgets::TitleBarText);
    Place(Label4, 120, 360, 4575, 4695);

    // Stacking, top first: (LblDescription,) Label4, Label3, Label2, Label1, LblMessage, LblExemple,
    // the order they are made in but for the last two.
    LblExemple->stackUnder(LblMessage);

    // What a screen reader says of each field: its caption, then its text.
    Label1->setBuddy(LblMessage);
    Label2->setBuddy(LblExemple);
    TreeView1->setFocus();

    connect(TreeView1, &TreeView1Control::Click, this, &Form1::TreeView1_Click);
    connect(TreeView1, &TreeView1Control::Copy, this, &Form1::CopierNoeud);
    connect(TreeView1, &QTreeWidget::itemExpanded, this, &Form1::AnnoncerDepliage);
    connect(TreeView1, &QTreeWidget::itemCollapsed, this, &Form1::AnnoncerDepliage);
    for (QLabel* field : {LblMessage, LblExemple})
        connect(field, &QWidget::customContextMenuRequested, this, [this, field](const QPoint& pos) {
            MenuDuChamp(field, pos);
        });
}

// The description box is hidden until an entry is clicked, and costs as much to build as the
// rest of the window: it is built once the first frame is drawn, or at a click that comes
// sooner. Built last, it lies on top of the frame's other controls.
void Form1::CreateDescription()
{
    if (LblDescription)
        return;
    LblDescription = Named(new QPlainTextEdit(QStringLiteral("Text1"), Frame1), "LblDescription");
    LblDescription->setVisible(false);
    // Locked: the user may select and copy, with the mouse or the keys, never change.
    LblDescription->setReadOnly(true);
    LblDescription->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    LblDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Place(LblDescription, 120, 2640, 4575, 2415);
    Label3->setBuddy(LblDescription);
    LblDescription->setAccessibleName(QStringLiteral("Description"));
    setTabOrder(TreeView1, LblDescription);
}

bool Form1::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && !LblDescription)
        QTimer::singleShot(0, this, &Form1::CreateDescription);
    return handled;
}

void Form1::Form_Load()
{
    RemplirEtConstruire();
    TraduireInterface();
}

void Form1::RemplirEtConstruire()
{
    RemplirTextes();
    ConstruireArbre(*TreeView1);
    AfficherInfo();
    // The pane follows clicks and Return only; a user moving through the tree with the
    // arrow keys hears each node's texts from the node itself, each named as the pane names it.
    const Form1Texts& captions = Textes().form1;
    for (QTreeWidgetItemIterator node(TreeView1); *node; ++node) {
        const int i = IndexOf(*node);
        const QString code = Shown(TabCode(i));
        const QString exemple = Shown(TabExemple(i));
        QString heard = TexteAffiche(i);
        if (EstEntree(i))
            heard = exemple == code
                        ? QString::fromUtf8(captions.lectureEntreeSansExemple).arg(code, Shown(TabDescription(i)))
                        : QString::fromUtf8(captions.lectureEntree).arg(code, exemple, Shown(TabDescription(i)));
        (*node)->setData(0, Qt::AccessibleDescriptionRole, heard);
    }
    // Folded for the find field at its first search, not here: the start and the switch
    // would pay for a search the user may never make.
    m_replies.clear();
}

// What the details pane shows of a node, and what Copy takes of it: an entry's code, a
// category's description, the root's general information.
QString Form1::TexteAffiche(int index) const
{
    if (index == 1)
        return Shown(InfoGenerale);
    return Shown(EstEntree(index) ? TabCode(index) : TabDescription(index));
}

void Form1::CopierNoeud()
{
    if (const int index = IndexOf(TreeView1->selectedItems().value(0)))
        QApplication::clipboard()->setText(TexteAffiche(index));
}

// The keys every desktop program answers, kept out of the menus, which show no key.
void Form1::CreateShortcuts()
{
    // One key each, the platform's first for the command (QShortcut given the StandardKey
    // itself would answer all of them), anywhere in the window.
    new QShortcut(QKeySequence(QKeySequence::Quit), this, this, &Form1::mnuQuitter_Click, Qt::WindowShortcut);
    new QShortcut(QKeySequence(QKeySequence::Print), this, this, &Form1::mnuimpression_Click, Qt::WindowShortcut);
    new QShortcut(QKeySequence(QKeySequence::HelpContents), this, this, &Form1::mnuApropos_Click, Qt::WindowShortcut);
    new QShortcut(QKeySequence(QKeySequence::Find), this, this, &Form1::OuvrirRecherche, Qt::WindowShortcut);
    // From the field or the narrowed tree alike.
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &Form1::FermerRecherche, Qt::WindowShortcut);
    m_escape->setEnabled(false);
}

// The field lies in the empty band above the tree, made at its first use: until then, and
// whenever it is closed, the window is what it was without it.
void Form1::OuvrirRecherche()
{
    if (!TxtRecherche) {
        TxtRecherche = Named(new QLineEdit(centralWidget()), "TxtRecherche");
        Place(TxtRecherche, 0, 0, 3975, 360);
        TxtRecherche->setVisible(false);
        TxtRecherche->installEventFilter(this);
        const QString name = QString::fromUtf8(Textes().form1.recherche);
        TxtRecherche->setAccessibleName(name);
        TxtRecherche->setPlaceholderText(name);
        connect(TxtRecherche, &QLineEdit::textChanged, this, &Form1::Filtrer);
        connect(TxtRecherche, &QLineEdit::returnPressed, this, &Form1::ChoisirPremier);
    }
    if (TxtRecherche->isHidden()) {
        m_ouverts.clear();
        for (QTreeWidgetItemIterator node(TreeView1); *node; ++node)
            if ((*node)->isExpanded())
                m_ouverts.insert(*node);
        m_selection = TreeView1->selectedItems().value(0);
        m_courant = TreeView1->currentItem();
        m_defilement = TreeView1->verticalScrollBar()->value();
        m_choisi = nullptr;
        TxtRecherche->setAccessibleDescription(QString());
        TxtRecherche->setVisible(true);
        m_escape->setEnabled(true);
    }
    TxtRecherche->setFocus(Qt::ShortcutFocusReason);
    TxtRecherche->selectAll();
}

void Form1::Filtrer(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        RestaurerArbre();
        AnnoncerResultats(-1);
        return;
    }
    const QString wanted = Replie(text);
    if (m_replies.isEmpty()) {
        m_replies = QStringList(NodeCount() + 1);
        for (QTreeWidgetItemIterator node(TreeView1); *node; ++node) {
            const int i = IndexOf(*node);
            m_replies[i] = Replie(QStringList{(*node)->text(0), Shown(TabCode(i)), Shown(TabExemple(i)),
                                              Shown(TabDescription(i))}
                                      .join(QLatin1Char('\n')));
        }
    }
    int count = 0;
    // An entry stays when it holds the text, a category or the root when one of theirs stays.
    const std::function<bool(QTreeWidgetItem*)> keep = [&](QTreeWidgetItem* node) {
        const int i = IndexOf(node);
        bool kept = false;
        if (EstEntree(i)) {
            kept = m_replies.value(i).contains(wanted);
            count += kept ? 1 : 0;
        } else {
            for (int c = 0; c < node->childCount(); ++c)
                if (keep(node->child(c)))
                    kept = true;
            node->setExpanded(kept);
        }
        node->setHidden(!kept);
        return kept;
    };
    const QScopedValueRollback quiet(m_silence, true);
    TreeView1->setUpdatesEnabled(false);
    for (int top = 0; top < TreeView1->topLevelItemCount(); ++top)
        keep(TreeView1->topLevelItem(top));
    TreeView1->setUpdatesEnabled(true);
    AnnoncerResultats(count);
}

void Form1::AnnoncerResultats(int count)
{
    const Form1Texts& captions = Textes().form1;
    const QString said = count < 0    ? QString()
                         : count == 0 ? QString::fromUtf8(captions.aucunResultat)
                         : count == 1 ? QString::fromUtf8(captions.unResultat)
                                      : QString::fromUtf8(captions.resultats).arg(count);
    // Qt tells a screen reader of the change.
    TxtRecherche->setAccessibleDescription(said);
}

void Form1::ChoisirPremier()
{
    if (TxtRecherche->text().trimmed().isEmpty())
        return;
    for (QTreeWidgetItemIterator node(TreeView1, QTreeWidgetItemIterator::NotHidden); *node; ++node) {
        const int i = IndexOf(*node);
        if (!EstEntree(i))
            continue;
        TreeView1->setCurrentItem(*node);
        TreeView1->scrollToItem(*node);
        TreeView1_Click();
        m_choisi = *node;
        TreeView1->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void Form1::FermerRecherche()
{
    if (!TxtRecherche || TxtRecherche->isHidden())
        return;
    m_escape->setEnabled(false);
    RestaurerArbre();
    if (m_choisi) {
        for (QTreeWidgetItem* parent = m_choisi->parent(); parent; parent = parent->parent())
            parent->setExpanded(true);
        TreeView1->setCurrentItem(m_choisi);
        TreeView1->scrollToItem(m_choisi);
    }
    if (TxtRecherche->hasFocus())
        TreeView1->setFocus(Qt::OtherFocusReason);
    TxtRecherche->setVisible(false);
    const QSignalBlocker quiet(TxtRecherche);
    TxtRecherche->clear();
}

// Every node back, opened, selected and scrolled as the find field found them.
void Form1::RestaurerArbre()
{
    const QScopedValueRollback quiet(m_silence, true);
    TreeView1->setUpdatesEnabled(false);
    for (QTreeWidgetItemIterator node(TreeView1); *node; ++node) {
        (*node)->setHidden(false);
        (*node)->setExpanded(m_ouverts.contains(*node));
    }
    TreeView1->setCurrentItem(m_courant, 0, QItemSelectionModel::NoUpdate);
    TreeView1->clearSelection();
    if (m_selection)
        m_selection->setSelected(true);
    TreeView1->verticalScrollBar()->setValue(m_defilement);
    TreeView1->setUpdatesEnabled(true);
}

// Qt 6.4's tree tells a screen reader nothing when a node opens or closes (measured over
// AT-SPI): the node's own state change says it.
void Form1::AnnoncerDepliage(QTreeWidgetItem* node)
{
    // The find field's own opening and closing of categories is told by its count.
    if (m_silence || !QAccessible::isActive())
        return;
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(TreeView1);
    const QString description = node->data(0, Qt::AccessibleDescriptionRole).toString();
    for (int i = 0; view && i < view->childCount(); ++i) {
        QAccessibleInterface* cell = view->child(i);
        if (cell && cell->text(QAccessible::Name) == node->text(0)
            && cell->text(QAccessible::Description) == description) {
            QAccessible::State changed;
            changed.expanded = true;
            changed.collapsed = true;
            QAccessibleStateChangeEvent event(cell, changed);
            QAccessible::updateAccessibility(&event);
            return;
        }
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // Emptied and left, the field closes, and the focus stays where the user took it.
    if (watched == TxtRecherche && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            QTimer::singleShot(0, this, [this] {
                if (TxtRecherche->isVisible() && !TxtRecherche->hasFocus() && TxtRecherche->text().isEmpty()) {
                    QWidget* focus = QApplication::focusWidget();
                    FermerRecherche();
                    if (focus)
                        focus->setFocus(Qt::OtherFocusReason);
                }
            });
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::TraduireInterface()
{
    const LanguageTexts& texts = Textes();
    const Form1Texts& captions = texts.form1;
    mnuFichier->setTitle(QString::fromUtf8(captions.mnuFichier));
    mnuQuitter->setText(QString::fromUtf8(captions.mnuQuitter));
    mnulangue->setTitle(QString::fromUtf8(captions.mnulangue));
    mnuimpression->setText(QString::fromUtf8(captions.mnuimpression));
    mnuApropos->setText(QString::fromUtf8(captions.mnuApropos));
    Label2->setText(QString::fromUtf8(captions.Label2));
    TreeView1->setAccessibleName(QString::fromUtf8(captions.TreeView1));
    if (TxtRecherche) {
        TxtRecherche->setAccessibleName(QString::fromUtf8(captions.recherche));
        TxtRecherche->setPlaceholderText(QString::fromUtf8(captions.recherche));
    }
    mnufrancais->setChecked(&texts == &TextesDe(Francais));
    mnuenglish->setChecked(&texts == &TextesDe(Anglais));
    // Qt's own texts too: the Print dialog, the message boxes' buttons, the description's menu.
    // Without a translation of Qt's, its built-in English ones.
    static QTranslator qtTexts;
    QApplication::removeTranslator(&qtTexts);
    if (*texts.toolkitLanguage
        && qtTexts.load(QStringLiteral("qtbase_") + QLatin1String(texts.toolkitLanguage),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
}

void Form1::AfficherInfo()
{
    if (LblDescription)
        LblDescription->setVisible(false);
    Label4->setVisible(true);
    Label4->setText(Shown(InfoGenerale));
}

// Copy and Select All, in the active language, over a field that shows a text.
void Form1::MenuDuChamp(QLabel* field, const QPoint& pos)
{
    if (field->text().isEmpty())
        return;
    const Form1Texts& captions = Textes().form1;
    auto* menu = new QMenu(field);
    menu->setObjectName(field->objectName() + QStringLiteral("Menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A menu is a window of its own: it takes the window's font only when told.
    menu->setFont(font());
    QAction* copy = Named(menu->addAction(QString::fromUtf8(captions.copier)), "Copy");
    copy->setEnabled(field->hasSelectedText());
    connect(copy, &QAction::triggered, field, [field] { QApplication::clipboard()->setText(field->selectedText()); });
    QAction* all = Named(menu->addAction(QString::fromUtf8(captions.toutSelectionner)), "SelectAll");
    connect(all, &QAction::triggered, field, [field] { field->setSelection(0, int(field->text().size())); });
    menu->popup(field->mapToGlobal(pos));
}

void Form1::TreeView1_Click()
{
    // Any run-time error ends the handler silently, leaving what the steps did so far.
    CreateDescription();
    try {
        QTreeWidgetItem* node = TreeView1->selectedItems().value(0);
        const int index = IndexOf(node);
        if (index == 0)
            throw platform::RuntimeError(platform::RuntimeError::ObjectVariableNotSet);

        // An entry shown while the tree is narrowed stays chosen once the find field closes.
        if (TxtRecherche && TxtRecherche->isVisible())
            m_choisi = node;

        if (index > 1) {
            Label4->setVisible(false);
            LblDescription->setVisible(true);
        }

        LblMessage->setText(Shown(TabCode(index)));
        const bool noCode = LblMessage->text().isEmpty();
        LblMessage->setVisible(!noCode);
        Label1->setVisible(!noCode);

        LblExemple->setText(Shown(TabExemple(index)));
        const bool noExample = LblExemple->text().isEmpty();
        LblExemple->setVisible(!noExample);
        Label2->setVisible(!noExample);

        LblDescription->setPlainText(Shown(TabDescription(index)));

        if (index == 1)
            AfficherInfo();
    } catch (const platform::RuntimeError&) {
    }
}

void Form1::mnuQuitter_Click()
{
    close();
}

void Form1::mnufrancais_Click()
{
    LangueActive = Francais;
    ChangerLangue();
}

void Form1::mnuenglish_Click()
{
    LangueActive = Anglais;
    ChangerLangue();
}

void Form1::ChangerLangue()
{
    // The narrowed tree and what it would restore belong to the tree about to go.
    FermerRecherche();
    TreeView1->clear();
    Form_Load();
}

void Form1::mnuimpression_Click()
{
    // Modal over the main window, which takes no input until the preview closes; the
    // preview deletes itself when it does.
    (new Form4(this))->exec();
}

void Form1::mnuApropos_Click()
{
    // Modal over the main window; the box deletes itself when it closes.
    (new AboutBox(Textes().about, this))->exec();
}
