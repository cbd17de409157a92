// The yardstick Quillmark's speed is compared with: a plain Qt program that shows what Quillmark's
// main window shows and does what its user does, each the shortest way Qt offers, on Quillmark's
// own texts (the catalogue's tables, read as any program reads its strings). A menu bar of four
// entries; the catalogue's tree of one root, its categories and their entries, collapsed; a frame with
// the code and example fields, their captions, the general information and a hidden description
// box; all at the main window's places, sizes and fonts, built at once. A click on a node fills
// the frame; the language menu rebuilds the tree and the captions in the other language, and
// puts Qt's own translation of its dialogs in place for French (removed for English); Print
// opens a preview composing the whole catalogue into a rich-text box, whose Print button opens
// the Print dialog and prints the document where the dialog says.
//
// yardstick_window --entry-point prints, in window coordinates, the centre of the first entry's
// row once the whole tree is expanded, then ends: where the timer clicks, in both programs.
#include "catalogue/LanguageTexts.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>

namespace {

using Module1::LanguageTexts;
using Module1::NodeKind;

// Quillmark's windows are laid out in twips, 15 to the pixel.
QRect Twips(int left, int top, int width, int height)
{
    // The division is whole-number, so a measure that isn't a multiple of 15 loses its fraction.
    // The tree's place, (0, 360, 3975, 5295), becomes x 0, y 24, 265 by 353 pixels.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// Takes fractional points, as 8.25 and 9.75 are used below. Stretch is a percentage of the normal
// width, so 97 is slightly narrowed.
QFont Face(qreal points, bool bold = false, int stretch = QFont::Unstretched)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setStretch(stretch);
    return font;
}

// A null pointer gives an empty string, so callers need only isEmpty() to tell that a row has no
// code or example.
QString Text(const char* utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// The text is taken by value because replace() edits in place; the caller's string keeps its line
// ends.
QString Shown(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}


QLabel* Field(QWidget* parent, const QFont& font, const QRect& place)
{
    auto* field = new QLabel(parent);
    // Without this QLabel guesses the format and could read a text with angle brackets as markup.
    field->setTextFormat(Qt::PlainText);
    field->setFrameStyle(QFrame::Box | QFrame::Plain);
    field->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    field->setFont(font);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    field->setFocusPolicy(Qt::NoFocus);
    // A child widget doesn't paint its own background by default, so the white set below would not
    // show without this.
    field->setAutoFillBackground(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Window, Qt::white);
    field->setPalette(palette);
    field->setGeometry(place);
    return field;
}

QLabel* Caption(QWidget* parent, const QString& text, const QRect& place)
{
    auto* caption = new QLabel(text, parent);
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    caption->setGeometry(place);
    return caption;
}

// The whole catalogue of one language as one formatted document, and its Print button.
class Preview : public QDialog {
public:
    // Composes the whole document before the dialog is shown. The texts are only read here and no
    // reference to them is kept.
    explicit Preview(const LanguageTexts& texts)
    {
        // The caller creates the preview with new and never deletes it. QDialog::exec() honours
        // this flag by deleting the dialog as it returns, after Cancel as well as after a close.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("Yardstick preview"));
        setFont(Face(8.25, false, 97));
        m_text = new QTextEdit(this);
        m_text->setGeometry(Twips(120, 240, 8895, 6975));
        m_text->setReadOnly(true);
        m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        auto* print = new QPushButton(Text(texts.form4.Command1), this);
        print->setGeometry(Twips(9240, 600, 1095, 375));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // press one.
        print->setAutoDefault(false);
        auto* cancel = new QPushButton(Text(texts.form4.Command2), this);
        cancel->setGeometry(Twips(9240, 1080, 1095, 375));
        cancel->setAutoDefault(false);
        connect(print, &QPushButton::clicked, this, &Preview::Print);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        setGeometry(Twips(3150, 2520, 10485, 7410));

        QTextCursor cursor(m_text->document());
        // Inserts at the cursor, which moves on past the new text, so calls must come in reading
        // order. The format is built afresh each time, so no size or weight carries over from the
        // previous run.
        const auto add = [&cursor](const QString& text, qreal points, bool bold) {
            QTextCharFormat format;
            format.setFontPointSize(points);
            format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
            cursor.insertText(text, format);
        };
        // Holds a single line feed despite its name; insertText() starts a new paragraph at each
        // one.
        const QString crLf = QStringLiteral("\n");
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        cursor.setBlockFormat(centred);
        add(QStringLiteral("WARCRAFT III CHEAT CODES - By Dorvan") + crLf, 12, true);
        // The line feed ending the title opened a paragraph that inherited the centring. Resetting
        // it here puts all that follows back to the default alignment.
        cursor.setBlockFormat(QTextBlockFormat());
        add(crLf + crLf + crLf + Shown(Text(texts.generalInfo)), 8, false);
        for (int i = 0; i < texts.nodeCount; ++i) {
            const Module1::CatalogueRow& row = texts.catalogue[i];
            const QString code = row.kind == NodeKind::Entry ? Text(row.code) : QString();
            const QString description = Shown(Text(row.description));
            // Row 0 takes this branch even with no code, and then gives a line holding just " : "
            // above its description. Any other row without a code, which includes every row that
            // isn't an Entry, becomes a larger bold heading below.
            if (!code.isEmpty() || i == 0) {
                add(crLf + code + QStringLiteral(" : "), 8, true);
                add(crLf + description, 8, false);
            } else {
                add(crLf + crLf + description + crLf, 10, true);
            }
        }
        // Brings the view back to the title once the text is in.
        m_text->moveCursor(QTextCursor::Start);
        m_text->setFocus();
    }

private:
    // The dialog writes the user's choices into the local printer, which print() then uses while
    // both still exist. Cancelling the dialog prints nothing.
    void Print()
    {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
        dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setPrintRange(QAbstractPrintDialog::AllPages);
        if (dialog.exec() == QDialog::Accepted)
            m_text->print(&printer);
    }

    QTextEdit* m_text;
};

// The window with its tree, detail frame and menus. Build() fills everything that depends on the
// language and Show() fills the frame for one node. Each tree item carries only its row number in
// the catalogue, and Texts() turns that into the row of the language now shown.
class Yardstick : public QMainWindow {
public:
    Yardstick()
    {
        setWindowTitle(QStringLiteral("Quillmark yardstick"));
        setFont(Face(8.25, false, 97));

        QMenuBar* bar = menuBar();
        // Menus and actions with an empty title here get their text from Build(); the two language
        // names stay the same in both languages.
        m_file = bar->addMenu(QString());
        m_quit = m_file->addAction(QString());
        m_languageMenu = bar->addMenu(QString());
        m_french = m_languageMenu->addAction(QStringLiteral("&Francais"));
        m_english = m_languageMenu->addAction(QStringLiteral("&English"));
        m_french->setCheckable(true);
        m_english->setCheckable(true);
        m_print = bar->addAction(QString());
        m_about = bar->addAction(QString());
        connect(m_quit, &QAction::triggered, this, &QWidget::close);
        // Connected to triggered, not toggled: Build() calls setChecked() on these actions, which
        // emits toggled but not triggered, so it can't call itself again.
        connect(m_french, &QAction::triggered, this, [this] { Build(true); });
        connect(m_english, &QAction::triggered, this, [this] { Build(false); });
        connect(m_print, &QAction::triggered, this, [this] { (new Preview(Texts()))->exec(); });

        auto* client = new QWidget;
        setCentralWidget(client);
        m_tree = new QTreeWidget(client);
        m_tree->setHeaderHidden(true);
        m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
        m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_tree->setUniformRowHeights(true);
        // With stretching off, the column follows its widest visible text, and the tree scrolls
        // sideways when that exceeds its width.
        m_tree->header()->setStretchLastSection(false);
        m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        m_tree->setGeometry(Twips(0, 360, 3975, 5295));
        connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { Show(item); });

        auto* frame = new QGroupBox(client);
        frame->setGeometry(Twips(4200, 360, 5055, 5295));
        m_code = Field(frame, Face(9, true), Twips(1200, 480, 3015, 375));
        m_example = Field(frame, Face(9.75), Twips(1200, 1080, 3015, 375));
        m_codeCaption = Caption(frame, QStringLiteral("Code"), Twips(240, 600, 735, 255));
        m_exampleCaption = Caption(frame, QString(), Twips(240, 1200, 735, 255));
        Caption(frame, QStringLiteral("Description :"), Twips(120, 2160, 1695, 255));
        // Made after the fields and captions above, so it is stacked over them. It spans y 24 to
        // 337 in the frame, and its white fill covers them while it is visible.
        m_info = Caption(frame, QString(), Twips(120, 360, 4575, 4695));
        m_info->setWordWrap(true);
        m_info->setAutoFillBackground(true);
        QPalette white = m_info->palette();
        white.setColor(QPalette::Window, Qt::white);
        m_info->setPalette(white);
        // Shares the lower part of the general information's area, y 176 to 337, so Build() and
        // Show() keep just one of the two visible.
        m_description = new QPlainTextEdit(frame);
        m_description->setReadOnly(true);
        m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_description->setGeometry(Twips(120, 2640, 4575, 2415));
        m_description->hide();
        m_tree->setFocus();

        // Must follow the creation of all the controls, since it writes to them, and precede the
        // measuring of the menu bar, so that its titles are in place.
        Build(false);
        const int menuHeight = bar->sizeHint().height();
        // Moves the top up by the menu's height and adds the same to the window's height, so the
        // area below the menu keeps its place and size. With a menu of 22 pixels, y is 235 and the
        // height 404, leaving 382 from y 257 down.
        setGeometry(279, 257 - menuHeight, 623, 382 + menuHeight);
    }

    // Expands the tree first, because an item under a collapsed parent has no visible rectangle,
    // and leaves it expanded. Needs a first category with at least one entry. The rectangle is in
    // viewport coordinates, hence the mapping to the window.
    QPoint EntryPoint()
    {
        m_tree->expandAll();
        QTreeWidgetItem* entry = m_tree->topLevelItem(0)->child(0)->child(0);
        return m_tree->viewport()->mapTo(this, m_tree->visualItemRect(entry).center());
    }

private:
    const LanguageTexts& Texts() const { return m_frenchShown ? Module1::TextesFR : Module1::TextesEN; }

    void Build(bool french)
    {
        // Set before Texts() is called, which picks the table by this flag.
        m_frenchShown = french;
        const LanguageTexts& texts = Texts();
        m_tree->clear();
        auto* root = new QTreeWidgetItem(m_tree, {Text(texts.catalogue[0].node)});
        root->setData(0, Qt::UserRole, 0);
        // The last category met; entries are hung under it, so the table must put a category
        // before its entries. Rows root, category, entry, entry, category, entry give two
        // categories with two entries and one.
        QTreeWidgetItem* category = nullptr;
        for (int i = 1; i < texts.nodeCount; ++i) {
            const Module1::CatalogueRow& row = texts.catalogue[i];
            auto* item = new QTreeWidgetItem(row.kind == NodeKind::Category ? root : category, {Text(row.node)});
            item->setData(0, Qt::UserRole, i);
            if (row.kind == NodeKind::Category)
                category = item;
        }
        m_description->hide();
        m_info->show();
        m_info->setText(Shown(Text(texts.generalInfo)));

        m_file->setTitle(Text(texts.form1.mnuFichier));
        m_quit->setText(Text(texts.form1.mnuQuitter));
        m_languageMenu->setTitle(Text(texts.form1.mnulangue));
        m_print->setText(Text(texts.form1.mnuimpression));
        m_about->setText(Text(texts.form1.mnuApropos));
        m_exampleCaption->setText(Text(texts.form1.Label2));
        // Both marks are set each time: the actions aren't in an exclusive group, and choosing the
        // language already shown would otherwise clear its mark.
        m_french->setChecked(french);
        m_english->setChecked(!french);
        // Removed first in either case, so that choosing French twice doesn't install it twice.
        // Removing one that isn't installed does nothing. If the French file can't be loaded, Qt's
        // dialogs keep their own texts.
        QCoreApplication::removeTranslator(&m_qtTexts);
        if (french && m_qtTexts.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&m_qtTexts);
    }

    // Row 0 brings back the general information; any other row shows its description. The code and
    // example are each hidden with their caption when empty, so a category shows neither, and an
    // entry without an example shows just its code.
    void Show(QTreeWidgetItem* item)
    {
        const int index = item->data(0, Qt::UserRole).toInt();
        const Module1::CatalogueRow& row = Texts().catalogue[index];
        const bool entry = row.kind == NodeKind::Entry;
        const QString code = entry ? Text(row.code) : QString();
        const QString example = entry ? Text(row.example) : QString();
        m_info->setVisible(index == 0);
        m_description->setVisible(index > 0);
        m_code->setText(code);
        m_code->setVisible(!code.isEmpty());
        m_codeCaption->setVisible(!code.isEmpty());
        m_example->setText(Shown(example));
        m_example->setVisible(!example.isEmpty());
        m_exampleCaption->setVisible(!example.isEmpty());
        m_description->setPlainText(Shown(Text(row.description)));
    }

    // These pointers don't own anything: the menus, actions and widgets belong to their Qt parents
    // and go with the window.
    QMenu* m_file;
    QAction* m_quit;
    QMenu* m_languageMenu;
    QAction* m_french;
    QAction* m_english;
    QAction* m_print;
    QAction* m_about;
    QTreeWidget* m_tree;
    QLabel* m_code;
    QLabel* m_example;
    QLabel* m_codeCaption;
    QLabel* m_exampleCaption;
    QLabel* m_info;
    QPlainTextEdit* m_description;
    // A member because Qt keeps only a pointer to an installed translator, which must therefore
    // outlive its use.
    QTranslator m_qtTexts;
    bool m_frenchShown = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    auto* window = new Yardstick;
    // Closing deletes the window, so it has to be on the heap. As the last window, its closing
    // also ends app.exec().
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    if (argc == 2 && std::strcmp(argv[1], "--entry-point") == 0) {
        // Once the window is laid out on the screen, as the timer will find it.
        QTimer::singleShot(200, window, [window] {
            // The window is the timer's context object, so this doesn't run if the window was
            // closed and deleted before the delay ended.
            const QPoint point = window->EntryPoint();
            std::printf("%d %d\n", point.x(), point.y());
            window->close();
        });
    }
    return app.exec();
}
