#include "main_window/Form1.h"

#include "about/AboutBox.h"
#include "catalogue/LanguageTexts.h"
#include "catalogue/Module1.h"
#include "main_window/TreeView1.h"
#include "program_icon/ProgramIcon.h"
#include "platform/controls/Fonts.h"
#include "platform/controls/Form.h"
#include "platform/controls/Named.h"
#include "platform/controls/Placement.h"
#include "platform/RuntimeError.h"
#include "platform/controls/SystemColors.h"
#include "platform/controls/Twips.h"
#include "printing/Form4.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStringList>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidgetItemIterator>

using namespace Module1;
using platform::Named;
using platform::Place;
using platform::TwipsToPixels;

namespace {

// A text as Qt shows it: CR LF, or a lone CR, is one line break.
QString Shown(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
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
    field->setFrameStyle(QFrame::Box | QFrame::Plain);
    field->setLineWidth(1);
    field->setFont(font);
    // The user may select a code or an example and copy it into the game, while the tree
    // keeps the keyboard. Qt gives a plain label's selected text no menu: the window does.
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    field->setFocusPolicy(Qt::NoFocus);
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    platform::SetSystemBackColor(field, platform::TitleBarText);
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
    platform::SetUpForm(this, "Form1",
                        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint,
                        ProgramIcon());
    setWindowTitle(QStringLiteral("Quillmark v0.1 - By Dorvan"));

    CreateMenus();
    CreateControls();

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
    mnuQuitter = Named(mnuFichier->addAction(QString::fromUtf8(captions.mnuQuitter)), "mnuQuitter");
    mnulangue = Named(bar->addMenu(QString::fromUtf8(captions.mnulangue)), "mnulangue");
    mnufrancais = Named(mnulangue->addAction(QStringLiteral("&Francais")), "mnufrancais");
    mnuenglish = Named(mnulangue->addAction(QStringLiteral("&English")), "mnuenglish");
    mnufrancais->setCheckable(true);
    mnuenglish->setCheckable(true);
    mnuimpression = Named(bar->addAction(QString::fromUtf8(captions.mnuimpression)), "mnuimpression");
    mnuApropos = Named(bar->addAction(QString::fromUtf8(captions.mnuApropos)), "mnuApropos");
    // Drawn as the bar they hang from: a menu is a window of its own and would otherwise
    // take the application's font.
    for (QMenu* menu : {mnuFichier, mnulangue}) {
        menu->setFont(bar->font());
        auto* style = new ClearedMarkStyle;
        style->setParent(menu);
        menu->setStyle(style);
    }

    connect(mnuQuitter, &QAction::triggered, this, &Form1::mnuQuitter_Click);
    connect(mnufrancais, &QAction::triggered, this, &Form1::mnufrancais_Click);
    connect(mnuenglish, &QAction::triggered, this, &Form1::mnuenglish_Click);
    connect(mnuimpression, &QAction::triggered, this, &Form1::mnuimpression_Click);
    connect(mnuApropos, &QAction::triggered, this, &Form1::mnuApropos_Click);
}

void Form1::CreateControls()
{
    auto* client = Named(new QWidget(this), "client");
    setCentralWidget(client);

    TreeView1 = Named(new TreeView1Control(client), "TreeView1");
    Place(TreeView1, 0, 360, 3975, 5295);

    Frame1 = Named(new QGroupBox(client), "Frame1");
    Place(Frame1, 4200, 360, 5055, 5295);

    LblMessage = FieldLabel(Frame1, "LblMessage", platform::Font(QStringLiteral("Arial"), 9, true));
    Place(LblMessage, 1200, 480, 3015, 375);
    LblExemple = FieldLabel(Frame1, "LblExemple", platform::Font(QStringLiteral("Arial"), 9.75));
    Place(LblExemple, 1200, 1080, 3015, 375);

    Label1 = NewLabel(Frame1, "Label1", QStringLiteral("Code"));
    Place(Label1, 240, 600, 735, 255);
    Label2 = NewLabel(Frame1, "Label2", QString::fromUtf8(Textes().form1.Label2));
    Place(Label2, 240, 1200, 735, 255);
    Label3 = NewLabel(Frame1, "Label3", QStringLiteral("Description :"));
    Place(Label3, 120, 2160, 1695, 255);

    Label4 = NewLabel(Frame1, "Label4", QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    platform::SetSystemBackColor(Label4, platform::TitleBarText);
    Place(Label4, 120, 360, 4575, 4695);

    // Stacking, top first: (LblDescription,) Label4, Label3, Label2, Label1, LblMessage, LblExemple.
    for (QWidget* w : {static_cast<QWidget*>(LblExemple), static_cast<QWidget*>(LblMessage),
                       static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4)})
        w->raise();

    // What a screen reader says of each field: its caption, then its text.
    Label1->setBuddy(LblMessage);
    Label2->setBuddy(LblExemple);
    TreeView1->setFocus();

    connect(TreeView1, &TreeView1Control::Click, this, &Form1::TreeView1_Click);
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
    LblDescription->raise();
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
    // arrow keys hears each node's texts from the node itself: code, example, description.
    for (QTreeWidgetItemIterator node(TreeView1); *node; ++node) {
        const int i = (*node)->data(0, Qt::UserRole).toInt();
        if (i < 2)
            continue;
        QStringList texts;
        for (const QString& text : {TabCode(i), TabExemple(i), TabDescription(i)})
            if (!text.isEmpty())
                texts << Shown(text);
        (*node)->setData(0, Qt::AccessibleDescriptionRole, texts.join(QLatin1Char('\n')));
    }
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
    mnufrancais->setChecked(&texts == &TextesDe(Francais));
    mnuenglish->setChecked(&texts == &TextesDe(Anglais));
    // Qt's own texts too: the Print dialog, the message boxes' buttons, the description's menu.
    // Without a translation of Qt's, its built-in English ones.
    static QTranslator qtTexts;
    QCoreApplication::removeTranslator(&qtTexts);
    if (*texts.toolkitLanguage
        && qtTexts.load(QStringLiteral("qtbase_") + QLatin1String(texts.toolkitLanguage),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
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
    QAction* copy = menu->addAction(QString::fromUtf8(captions.copier));
    copy->setObjectName(QStringLiteral("Copy"));
    copy->setEnabled(field->hasSelectedText());
    connect(copy, &QAction::triggered, field, [field] { QGuiApplication::clipboard()->setText(field->selectedText()); });
    QAction* all = menu->addAction(QString::fromUtf8(captions.toutSelectionner));
    all->setObjectName(QStringLiteral("SelectAll"));
    connect(all, &QAction::triggered, field, [field] { field->setSelection(0, int(field->text().size())); });
    menu->popup(field->mapToGlobal(pos));
}

void Form1::TreeView1_Click()
{
    // Any run-time error ends the handler silently, leaving what the steps did so far.
    CreateDescription();
    try {
        const auto index = [this]() -> int {
            const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
            if (selected.isEmpty())
                throw platform::RuntimeError(platform::RuntimeError::ObjectVariableNotSet);
            return selected.first()->data(0, Qt::UserRole).toInt();
        };

        if (index() > 1) {
            Label4->setVisible(false);
            LblDescription->setVisible(true);
        }

        LblMessage->setText(Shown(TabCode(index())));
        const bool noCode = LblMessage->text().isEmpty();
        LblMessage->setVisible(!noCode);
        Label1->setVisible(!noCode);

        LblExemple->setText(Shown(TabExemple(index())));
        const bool noExample = LblExemple->text().isEmpty();
        LblExemple->setVisible(!noExample);
        Label2->setVisible(!noExample);

        LblDescription->setPlainText(Shown(TabDescription(index())));

        if (index() == 1)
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
    TraduireInterface();
}

void Form1::mnuenglish_Click()
{
    LangueActive = Anglais;
    ChangerLangue();
    TraduireInterface();
}

void Form1::ChangerLangue()
{
    TreeView1->clear();
    RemplirEtConstruire();
}

void Form1::mnuimpression_Click()
{
    // Modal over the main window, which takes no input until the preview closes; the
    // preview deletes itself when it does.
    auto* preview = new Form4(this);
    preview->exec();
}

void Form1::mnuApropos_Click()
{
    // Modal over the main window; the box deletes itself when it closes.
    (new AboutBox(Textes().about, this))->exec();
}
