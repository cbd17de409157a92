/*
 * Opens a real Form1 for one test row at a time and checks its layout, fonts, menus, clicks,
 * language switches and accessibility. A typical test calls open(), acts through clickNode(),
 * clickEmptySpace() or a triggered menu action, then reads the widgets by object name, often
 * through pane(). The language and the loaded text table are globals of Module1 shared with the
 * window, so an expected text is right only while the table of the wanted language is loaded. Rows
 * that hold table texts copy them before any window of that test opens. init() resets the language
 * before each row and cleanup() deletes the window after it.
 */
#include "catalogue/Module1.h"
#include "main_window/Form1.h"
#include "main_window/TreeView1.h"
#include "widgets/Fonts.h"
#include "widgets/Twips.h"
#include "platform/testing/CaptionFit.h"
#include "platform/testing/Child.h"
#include "platform/testing/GeometryInTwips.h"
#include "platform/testing/LanguageRows.h"
#include "platform/testing/ResizeCheck.h"
#include "platform/testing/TabChain.h"
#include "platform/testing/TreeNodes.h"
#include "CatalogueNodes.h"
#include "QtTexts.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest>

using namespace Module1;
using platform::testing::Node;
using platform::testing::SelectedIndex;

namespace {

// A table's text as a Qt widget shows it: CR LF one line break.
QString Shown(QString text)
{
    // The parameter is a copy, so the replacement leaves the table's own text as it was. "a\r\nb"
    // becomes "a\nb", while a CR or LF standing alone stays unchanged.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The display of the details pane, as the user can tell it apart.
struct Pane {
    // The four flags hold each widget's own hidden state, not whether something covers it. With
    // nothing clicked yet, code and example are true although Label4 lies over those fields.
    bool info;          // Label4 shown
    bool description;   // LblDescription shown
    bool code;          // Label1 and LblMessage shown
    bool example;       // Label2 and LblExemple shown
    QString message;
    QString exemple;
    QString text;
};

} // namespace

// QTest::addColumn<Pane> and QFETCH(Pane, ...) need the type registered. The macro has to stand at
// global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Pane)

class TestForm1 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name ending in _data. It runs the _data slot
    // once, before init() of the first row, so no window of that test exists yet while its rows
    // are built.
    void load_captionsAndChecks_data();
    void load_captionsAndChecks();
    void load_showsGeneralInformationOnly_data();
    void load_showsGeneralInformationOnly();
    void layout_controlsInTwips_data();
    void layout_controlsInTwips();
    void layout_clientAreaAndWindow();
    void layout_resizeMovesNothing();
    void layout_stackingTabOrderAndFocus();
    void layout_fontsAndColours();
    void layout_captionsFitTheirControls_data() { platform::testing::AddLanguageRows("french", true, false); }
    void layout_captionsFitTheirControls();
    void layout_whitePanelsKeepBlackTextUnderDarkTheme();
    void fields_textCanBeSelectedWithTheMouse();
    void description_showsNewTextFromItsFirstLine();
    void menus_orderAndCaptions();

    void click_display_data();
    void click_display();
    void click_keyboardMoveRefreshesOnlyAtNextClick();
    void click_gestures_data();
    void click_gestures();
    void click_beforeTheFirstFrameBuildsTheDescription_data()
    {
        // The column is qint16, not int as in the other tables, because the test fetches it as
        // qint16 without a cast. QFETCH demands the very type the column was added with.
        platform::testing::AddLanguageRows<qint16>("langue", 1, 2);
    }
    void click_beforeTheFirstFrameBuildsTheDescription();

    void switch_frenchToEnglishWhileEntryShown();
    void switch_sameLanguageRebuildsEverything_data();
    void switch_sameLanguageRebuildsEverything();
    void quit_closesTheWindow();

    void fields_clickKeepsTheFocusOnTheTree_data();
    void fields_clickKeepsTheFocusOnTheTree();
    void fields_rightClickOffersCopyAndSelectAll_data();
    void fields_rightClickOffersCopyAndSelectAll();
    void fields_arialAtItsNormalWidth();
    void menus_inTheMenuBarFont();
    void menus_clearedMarkDrawsNoBox_data();
    void menus_clearedMarkDrawsNoBox();
    void accessible_namesAndLabels_data();
    void accessible_namesAndLabels();
    void accessible_entryNodesCarryTheirTexts_data();
    void accessible_entryNodesCarryTheirTexts();
    void toolkit_textsFollowTheLanguage_data();
    void toolkit_textsFollowTheLanguage();

private:
    void open(qint16 langue);
    // Form1 keeps its widgets private, so the tests reach them by object name. The names are plain
    // strings: a widget renamed in the window fails here when the tests run, not when they are
    // compiled.
    template <typename T>
    T* child(const char* name)
    {
        return platform::testing::Child<T>(form, name);
    }
    QAction* action(const char* name) { return child<QAction>(name); }
    QTreeWidget* tree() { return child<QTreeWidget>("TreeView1"); }
    void clickNode(int index);
    void clickEmptySpace();
    Pane pane();

    // The window deletes itself when it is closed. QPointer then turns null, which
    // quit_closesTheWindow waits for and which keeps cleanup() from deleting the same window
    // twice.
    QPointer<Form1> form;
};

void TestForm1::init()
{
    // The language outlives the window it was set for, so each row starts from 0, a value the
    // window shows in English.
    LangueActive = 0;
}

void TestForm1::cleanup()
{
    // Runs after a failed row too, so no window is carried into the next one. After a test that
    // closed the window the pointer is null, and deleting null does nothing.
    delete form.data();
}

// Comes back with the window exposed and LblDescription built. pane() and most layout checks read
// that box, so a test that needs the state before it exists has to create the window by itself.
void TestForm1::open(qint16 langue)
{
    // Must come before the constructor, which loads the window in whatever language is set at that
    // moment.
    LangueActive = langue;
    form = new Form1;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // The description box comes once the first frame is drawn.
    QTRY_VERIFY(form->findChild<QPlainTextEdit*>(QStringLiteral("LblDescription")));
}

// The index counts from 1 in the order of the catalogue table, so 1 is the root. 0 is no node;
// click_display() uses it to mean empty space.
void TestForm1::clickNode(int index)
{
    QTreeWidget* t = tree();
    QTreeWidgetItem* node = Node(t, index);
    QVERIFY2(node, qPrintable(QStringLiteral("no node %1; the tree has %2")
                                  .arg(index)
                                  .arg(platform::testing::Items(t).size())));
    // A node under a collapsed parent has no rectangle on screen, so visualItemRect() would be
    // empty and the click would have no place to land. Every ancestor is opened, up to the top
    // level.
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        p->setExpanded(true);
    // The tree counts a press only inside its viewport, so a node further down has to be scrolled
    // into view before its centre is clicked.
    t->scrollToItem(node);
    const QRect rect = t->visualItemRect(node);
    QVERIFY(rect.isValid());
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, rect.center());
}

void TestForm1::clickEmptySpace()
{
    QTreeWidget* t = tree();
    // Five pixels in from the bottom right corner, where rows reach last. The check below stops
    // the test when the expanded nodes do reach that far, since the click would then select one of
    // them.
    const QPoint point(t->viewport()->width() - 5, t->viewport()->height() - 5);
    QVERIFY(t->itemAt(point) == nullptr);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, point);
}

Pane TestForm1::pane()
{
    auto* message = child<QLabel>("LblMessage");
    auto* exemple = child<QLabel>("LblExemple");
    // isHidden() tells whether the widget itself was hidden, whatever its parents are doing. That
    // makes the flags the same whether or not the window is on screen at that moment.
    const bool code = !message->isHidden();
    const bool example = !exemple->isHidden();
    // A disagreement only prints a warning here. click_display() checks the two caption labels
    // again and fails on them.
    if (code != !child<QLabel>("Label1")->isHidden() || example != !child<QLabel>("Label2")->isHidden())
        qWarning("a field and its caption label disagree");
    // The values are matched to the members of Pane by position. The first four are all bool, so
    // swapping two of them would still compile and give wrong results.
    return Pane{!child<QLabel>("Label4")->isHidden(), !child<QPlainTextEdit>("LblDescription")->isHidden(),
                code, example, message->text(), exemple->text(), child<QPlainTextEdit>("LblDescription")->toPlainText()};
}

void TestForm1::load_captionsAndChecks_data()
{
    QTest::addColumn<int>("langue");
    QTest::addColumn<QStringList>("captions"); // File, Quit, Language, Print, About, Label2
    QTest::addColumn<bool>("french");
    // The test picks captions by position, 0 to 5 in the order named at the column, so both lists
    // must keep that order.
    const QStringList fr{"&Fichier", "&Quitter", "&Langue", "&Imprimer...", "&A Propos...", "Exemple"};
    const QStringList en{"&File", "&Quit", "&Language", "&Print...", "&About...", "Example"};
    // Only 1 means French. The rows with 0, 7 and -1 check that any other value falls back to
    // English instead of leaving captions empty.
    QTest::newRow("1 French") << 1 << fr << true;
    QTest::newRow("2 English") << 2 << en << false;
    QTest::newRow("0 none chosen") << 0 << en << false;
    QTest::newRow("7 other") << 7 << en << false;
    QTest::newRow("-1 negative") << -1 << en << false;
}

void TestForm1::load_captionsAndChecks()
{
    QFETCH(int, langue);
    QFETCH(QStringList, captions);
    QFETCH(bool, french);
    open(qint16(langue));
    QCOMPARE(child<QMenu>("mnuFichier")->title(), captions[0]);
    QCOMPARE(action("mnuQuitter")->text(), captions[1]);
    QCOMPARE(child<QMenu>("mnulangue")->title(), captions[2]);
    QCOMPARE(action("mnuimpression")->text(), captions[3]);
    QCOMPARE(action("mnuApropos")->text(), captions[4]);
    QCOMPARE(child<QLabel>("Label2")->text(), captions[5]);
    QCOMPARE(action("mnufrancais")->isChecked(), french);
    QCOMPARE(action("mnuenglish")->isChecked(), !french);

    // Never changed by the language.
    QCOMPARE(form->windowTitle(), QStringLiteral("Quillmark v0.1 - By Dorvan"));
    QCOMPARE(action("mnufrancais")->text(), QStringLiteral("&Francais"));
    QCOMPARE(action("mnuenglish")->text(), QStringLiteral("&English"));
    QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("Code"));
    QCOMPARE(child<QLabel>("Label3")->text(), QStringLiteral("Description :"));
    // Loading reads the language but does not correct it: opened with 7, the window shows English
    // and the value is still 7 afterwards.
    QCOMPARE(LangueActive, qint16(langue));
}

void TestForm1::load_showsGeneralInformationOnly_data()
{
    QTest::addColumn<int>("langue");
    QTest::addColumn<QString>("root");
    QTest::newRow("French") << 1 << "Cheats warcraft III - infos generales";
    QTest::newRow("English by default") << 0 << "Cheats warcraft III - global info";
}

void TestForm1::load_showsGeneralInformationOnly()
{
    QFETCH(int, langue);
    QFETCH(QString, root);
    open(qint16(langue));
    QCOMPARE(platform::testing::Items(tree()).size(), NodeCount());
    QCOMPARE(Node(tree(), 1)->text(0), root);
    QVERIFY(!Node(tree(), 1)->isExpanded());
    QVERIFY(tree()->selectedItems().isEmpty());

    auto* label4 = child<QLabel>("Label4");
    QVERIFY(label4->isVisible());
    QCOMPARE(label4->text(), Shown(InfoGenerale));
    // Without this check the comparison above would also pass with both texts empty, as when no
    // table was loaded.
    QVERIFY(!InfoGenerale.isEmpty());
    QVERIFY(!child<QPlainTextEdit>("LblDescription")->isVisible());
    // The fields stay visible and empty, but all lie under the panel.
    for (const char* name : {"LblMessage", "LblExemple"}) {
        QVERIFY(!child<QLabel>(name)->isHidden());
        QVERIFY(child<QLabel>(name)->text().isEmpty());
    }
    // Being covered takes three facts: the widget is not hidden, its rectangle lies inside the
    // panel's, and the topmost child at its centre is the panel. LblMessage, for one, spans 1200
    // to 4215 across and 480 to 855 down, within the panel's 120 to 4695 and 360 to 5055.
    for (const char* name : {"Label1", "Label2", "Label3", "LblMessage", "LblExemple"}) {
        QWidget* w = child<QWidget>(name);
        QVERIFY2(!w->isHidden(), name);
        QVERIFY2(label4->geometry().contains(w->geometry()), name);
        QVERIFY2(w->parentWidget()->childAt(w->geometry().center()) == label4, name);
    }
}

void TestForm1::layout_controlsInTwips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    // Left, top, width and height relative to the parent widget, in twips at 15 to the pixel. The
    // tree thus starts 24 pixels down and is 265 wide. Rows for the controls inside Frame1 count
    // from the frame's corner, not the window's.
    QTest::newRow("TreeView1") << "TreeView1" << QRect(0, 360, 3975, 5295);
    QTest::newRow("Frame1") << "Frame1" << QRect(4200, 360, 5055, 5295);
    QTest::newRow("LblMessage") << "LblMessage" << QRect(1200, 480, 3015, 375);
    QTest::newRow("LblExemple") << "LblExemple" << QRect(1200, 1080, 3015, 375);
    QTest::newRow("Label1") << "Label1" << QRect(240, 600, 735, 255);
    QTest::newRow("Label2") << "Label2" << QRect(240, 1200, 735, 255);
    QTest::newRow("Label3") << "Label3" << QRect(120, 2160, 1695, 255);
    QTest::newRow("LblDescription") << "LblDescription" << QRect(120, 2640, 4575, 2415);
    QTest::newRow("Label4") << "Label4" << QRect(120, 360, 4575, 4695);
}

void TestForm1::layout_controlsInTwips()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    open(0);
    QCOMPARE(platform::testing::GeometryInTwips(child<QWidget>(qPrintable(name))), twips);
}

void TestForm1::layout_clientAreaAndWindow()
{
    open(0);
    QWidget* client = form->centralWidget();
    // 9345 by 5730 twips make 623 by 382 pixels, and the corner lies at 279, 257 on the screen.
    // Both are taken from the central widget, so the menu bar and the window frame do not enter
    // into the numbers.
    QCOMPARE(client->size(), QSize(9345 / 15, 5730 / 15));
    QCOMPARE(client->mapToGlobal(QPoint(0, 0)), QPoint(4185 / 15, 3855 / 15));
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(form->minimumSize() != form->maximumSize()); // resizable
    QVERIFY(!form->windowIcon().isNull());
    QVERIFY(form->testAttribute(Qt::WA_DeleteOnClose));
    // The band above the controls stays empty.
    for (QWidget* w : client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY(w->geometry().top() >= 360 / 15);
}

void TestForm1::layout_resizeMovesNothing()
{
    open(0);
    // One size is larger than the window and one is smaller than its 623 by 382 client area, so a
    // layout that stretches and one that squeezes would both show up.
    const QString moved = platform::testing::MovedOnResize(
        form,
        {"TreeView1", "Frame1", "LblMessage", "LblExemple", "Label1", "Label2", "Label3", "LblDescription", "Label4"},
        {form->size() + QSize(300, 200), QSize(200, 150)});
    QVERIFY2(moved.isEmpty(), qPrintable(moved));
}

void TestForm1::layout_stackingTabOrderAndFocus()
{
    open(0);
    // Children are painted in list order: the last is on top.
    QStringList stacking;
    // prepend() turns the list round, so the expected names run from top to bottom. LblDescription
    // lies above Label4, which means the general information can be seen whole only while the
    // description box is hidden.
    for (QObject* o : child<QGroupBox>("Frame1")->children())
        if (qobject_cast<QWidget*>(o))
            stacking.prepend(o->objectName());
    QCOMPARE(stacking, (QStringList{"LblDescription", "Label4", "Label3", "Label2", "Label1", "LblMessage",
                                    "LblExemple"}));

    // The code and example fields let the mouse select text but must stay out of the tab order, so
    // Tab goes from the tree straight to the description.
    QCOMPARE(platform::testing::TabChain(tree()), (QStringList{"TreeView1", "LblDescription"}));

    // QApplication::focusWidget() is null until one of the application's windows is active, so the
    // activation has to be waited for before the focus is read.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree()));
}

void TestForm1::layout_fontsAndColours()
{
    open(0);
    const QFont message = child<QLabel>("LblMessage")->font();
    QCOMPARE(message.pointSizeF(), 9.0);
    QVERIFY(message.bold());
    const QFont exemple = child<QLabel>("LblExemple")->font();
    QCOMPARE(exemple.pointSizeF(), 9.75);
    QVERIFY(!exemple.bold());
    // Arial, or its metric twin where Arial is not installed.
    for (const QFont& f : {message, exemple})
        QVERIFY2(f.family() == QLatin1String("Arial") || f.family() == QLatin1String("Liberation Sans"),
                 qPrintable(f.family()));
    // QFontInfo reports the face really used. Matching it against the requested family shows that
    // the font system did not put another one in its place.
    QCOMPARE(QFontInfo(message).family(), message.family());

    for (const char* name : {"LblMessage", "LblExemple", "Label4"}) {
        QWidget* w = child<QWidget>(name);
        // A plain label does not paint its Window colour unless autoFillBackground is set, so the
        // white checked below would otherwise be a palette entry that nobody sees.
        QVERIFY2(w->autoFillBackground(), name);
        QCOMPARE(w->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(w->palette().color(QPalette::WindowText), QColor(Qt::black));
    }
    for (const char* name : {"Label1", "Label2", "Label3"})
        QVERIFY2(!child<QWidget>(name)->autoFillBackground(), name);
    // Only the horizontal part of the alignment is compared, so the vertical one may change
    // without failing the test.
    QCOMPARE(child<QLabel>("LblMessage")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(child<QLabel>("LblMessage")->frameShape(), QFrame::Box);
    QVERIFY(child<QLabel>("Label4")->wordWrap());
    QVERIFY(child<QLabel>("LblMessage")->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(child<QLabel>("LblExemple")->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(child<QPlainTextEdit>("LblDescription")->isReadOnly());
    QCOMPARE(child<QPlainTextEdit>("LblDescription")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void TestForm1::layout_captionsFitTheirControls()
{
    QFETCH(bool, french);
    // The window stays in its default language for both rows. It only lends its controls, with
    // their fonts and sizes, to be measured against the captions of each language.
    open(0);
    QList<QPair<const char*, QString>> captions{
        {"Label1", "Code"}, {"Label2", french ? "Exemple" : "Example"}, {"Label3", "Description :"}};
    // Has to follow open(), because loading the window fills the table with its own language and
    // would replace the French texts.
    french ? RemplirTextesFR() : RemplirTextesEN();
    // Every node's code and example is measured, not just the longest, so a text added to the
    // table is covered without a change here.
    for (int i = 1; i <= NodeCount(); ++i) {
        captions.append({"LblMessage", TabCode(i)});
        captions.append({"LblExemple", TabExemple(i)});
    }
    for (const auto& [name, caption] : captions)
        VERIFY_CAPTION_FITS(child<QWidget>(name), caption);
}

void TestForm1::layout_whitePanelsKeepBlackTextUnderDarkTheme()
{
    const QPalette original = QApplication::palette();
    // The palette belongs to the whole application, so the original is kept and put back at the
    // end. Later tests would otherwise open their windows in dark colours.
    QPalette dark = original;
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        dark.setColor(role, QColor(30, 30, 30));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    open(0);
    QApplication::setPalette(dark); // a theme change while the window is open
    for (const char* name : {"LblMessage", "LblExemple", "Label4"}) {
        const QPalette p = child<QWidget>(name)->palette();
        QCOMPARE(p.color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(p.color(QPalette::WindowText), QColor(Qt::black));
        // A window that is not active paints with the Inactive group, which can hold other colours
        // than the one read above, so it is checked on its own.
        QCOMPARE(p.color(QPalette::Inactive, QPalette::WindowText), QColor(Qt::black));
    }
    QApplication::setPalette(original);
}

void TestForm1::fields_textCanBeSelectedWithTheMouse()
{
    open(0);
    clickNode(FirstEntry());
    for (const char* name : {"LblMessage", "LblExemple"}) {
        auto* field = child<QLabel>(name);
        // The drag runs along the middle of the field from 2 pixels inside the left edge to 2
        // inside the right, past both ends of the text, so all of it must be selected.
        const int y = field->height() / 2;
        QTest::mousePress(field, Qt::LeftButton, {}, QPoint(2, y));
        QTest::mouseMove(field, QPoint(field->width() - 2, y));
        QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(field->width() - 2, y));
        QCOMPARE(field->selectedText(), field->text());
    }
}

void TestForm1::description_showsNewTextFromItsFirstLine()
{
    open(0);
    clickNode(LevelEntry());
    auto* box = child<QPlainTextEdit>("LblDescription");
    QScrollBar* bar = box->verticalScrollBar();
    QVERIFY(bar->maximum() > 0); // the level text does not fit
    bar->setValue(bar->maximum());
    // The same node is clicked again, so the box has to go back to its first line even when its
    // text does not change.
    clickNode(LevelEntry());
    QCOMPARE(bar->value(), 0);
    QVERIFY(box->isReadOnly());
}

void TestForm1::menus_orderAndCaptions()
{
    open(0);
    const QList<QAction*> bar = form->menuBar()->actions();
    // File and Language are menus; Print and About are plain actions that sit on the bar and
    // answer at once.
    QCOMPARE(bar.size(), 4);
    QCOMPARE(bar[0], child<QMenu>("mnuFichier")->menuAction());
    QCOMPARE(bar[1], child<QMenu>("mnulangue")->menuAction());
    QCOMPARE(bar[2], action("mnuimpression"));
    QCOMPARE(bar[3], action("mnuApropos"));
    QVERIFY(action("mnuimpression")->menu() == nullptr);
    QCOMPARE(child<QMenu>("mnuFichier")->actions(), QList<QAction*>{action("mnuQuitter")});
    QCOMPARE(child<QMenu>("mnulangue")->actions(), (QList<QAction*>{action("mnufrancais"), action("mnuenglish")}));
    for (QAction* a : form->findChildren<QAction*>()) {
        // Qt prints an action's shortcut beside its caption in a menu. The window's keys therefore
        // have to be bound apart from these actions, and a shortcut set on one of them fails here.
        QVERIFY(a->shortcut().isEmpty());
        QVERIFY(a->isEnabled() && a->isVisible());
    }
}

void TestForm1::click_display_data()
{
    QTest::addColumn<int>("langue");
    QTest::addColumn<QList<int>>("clicks"); // node indices; 0 = empty space
    QTest::addColumn<Pane>("expected");

    // No window has filled the table yet when the rows are built. The English texts are copied
    // into strings before the French table takes their place.
    RemplirTextesEN();
    const QString en3 = Shown(TabDescription(FirstEntry()));
    // The index helpers read the English table directly, so they give the same result whichever
    // language is loaded. The French texts are fetched at those same indices, which requires both
    // tables to list their nodes in one order.
    const int level = LevelEntry();
    const int levels = LevelCategory();
    const QString enLevels = Shown(TabDescription(levels));
    const QString enLevel = Shown(TabDescription(level));
    RemplirTextesFR();
    const QString fr3 = Shown(TabDescription(FirstEntry()));
    const int last = NodeCount();
    const QString frLast = Shown(TabDescription(last));

    QTest::newRow("root") << 0 << QList<int>{1} << Pane{true, false, false, false, "", "", ""};
    // A category has a description but no code, so both fields are hidden. The row that clicks an
    // entry first shows that the old code and example are emptied as well, not merely hidden.
    QTest::newRow("category") << 0 << QList<int>{levels} << Pane{false, true, false, false, "", "", enLevels};
    QTest::newRow("entry gold") << 0 << QList<int>{FirstEntry()}
                                << Pane{false, true, true, true, "MarbleDusk [amount]", "MarbleDusk 526", en3};
    QTest::newRow("entry level") << 0 << QList<int>{level}
                                 << Pane{false, true, true, true, "TravelGate [race] [level]", "TravelGate human 5", enLevel};
    QTest::newRow("French entry") << 1 << QList<int>{FirstEntry()}
                                  << Pane{false, true, true, true, "MarbleDusk [montant]", "MarbleDusk 526", fr3};
    QTest::newRow("French last entry") << 1 << QList<int>{last}
                                       << Pane{false, true, true, true, "TheCalmRemain", "TheCalmRemain", frLast};
    QTest::newRow("entry then root") << 0 << QList<int>{FirstEntry(), 1} << Pane{true, false, false, false, "", "", ""};
    QTest::newRow("entry then category") << 0 << QList<int>{FirstEntry(), levels} << Pane{false, true, false, false, "", "", enLevels};
    // A click on empty space keeps the selection and still counts as a click, so the same entry is
    // shown again.
    QTest::newRow("entry then empty space")
        << 0 << QList<int>{FirstEntry(), 0} << Pane{false, true, true, true, "MarbleDusk [amount]", "MarbleDusk 526", en3};
    QTest::newRow("same node twice")
        << 0 << QList<int>{FirstEntry(), FirstEntry()} << Pane{false, true, true, true, "MarbleDusk [amount]", "MarbleDusk 526", en3};
    // Nothing selected: the handler stops before changing anything.
    QTest::newRow("no node selected") << 0 << QList<int>{0}
                                      << Pane{true, false, true, true, "", "", "Text1"};
}

void TestForm1::click_display()
{
    QFETCH(int, langue);
    QFETCH(QList<int>, clicks);
    QFETCH(Pane, expected);
    open(qint16(langue));
    for (int index : clicks) {
        if (index == 0)
            clickEmptySpace();
        else
            clickNode(index);
    }
    // The pane is read once, after the last click, and compared part by part, so a failure names
    // the part that differs.
    const Pane actual = pane();
    QCOMPARE(actual.info, expected.info);
    QCOMPARE(actual.description, expected.description);
    QCOMPARE(actual.code, expected.code);
    QCOMPARE(actual.example, expected.example);
    // Each field's caption label follows the field.
    QCOMPARE(!child<QLabel>("Label1")->isHidden(), expected.code);
    QCOMPARE(!child<QLabel>("Label2")->isHidden(), expected.example);
    QCOMPARE(actual.message, expected.message);
    QCOMPARE(actual.exemple, expected.exemple);
    QCOMPARE(actual.text, expected.text);
    if (actual.info)
        QCOMPARE(child<QLabel>("Label4")->text(), Shown(InfoGenerale));
    QVERIFY(!child<QLabel>("Label3")->isHidden());
}

void TestForm1::click_beforeTheFirstFrameBuildsTheDescription()
{
    // Shown, but no event handled yet: nothing drawn, the description box not built.
    QFETCH(qint16, langue);
    LangueActive = langue;
    // open() cannot be used here, since it waits for the very box that must still be missing.
    form = new Form1;
    form->show();
    QVERIFY(!form->findChild<QPlainTextEdit*>(QStringLiteral("LblDescription")));
    // QTest hands the mouse events straight to the tree without running the event loop, so the
    // click arrives before the first frame is drawn and the window has to build the box on demand.
    clickNode(FirstEntry());
    auto* box = form->findChild<QPlainTextEdit*>(QStringLiteral("LblDescription"));
    QVERIFY(box);
    QVERIFY(!box->isHidden());
    QVERIFY(child<QLabel>("Label4")->isHidden());
    QCOMPARE(box->toPlainText(), Shown(TabDescription(FirstEntry())));
    QCOMPARE(platform::testing::GeometryInTwips(box), QRect(120, 2640, 4575, 2415));
    // The box built early must have the same place and the same turn in the tab order as one built
    // after the first frame.
    QCOMPARE(platform::testing::TabChain(tree()), (QStringList{"TreeView1", "LblDescription"}));
    // The build the first frame asks for finds the box there and makes no second one.
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // Gives a build still waiting in the event loop time to run. A second box would only show up
    // after that.
    QTest::qWait(50);
    QCOMPARE(form->findChildren<QPlainTextEdit*>().size(), 1);
    QCOMPARE(child<QPlainTextEdit>("LblDescription")->toPlainText(), Shown(TabDescription(FirstEntry())));
}

void TestForm1::click_keyboardMoveRefreshesOnlyAtNextClick()
{
    open(0);
    clickNode(FirstEntry());
    QCOMPARE(pane().message, QStringLiteral("MarbleDusk [amount]"));
    // The arrow key moves the selection but emits no Click, so the pane keeps the old entry. The
    // click on empty space that follows shows the entry the key selected. This needs two entries
    // next to each other in the table.
    QTest::keyClick(tree(), Qt::Key_Down);
    QCOMPARE(SelectedIndex(tree()), SecondEntry());
    QCOMPARE(pane().message, QStringLiteral("MarbleDusk [amount]"));
    clickEmptySpace();
    QCOMPARE(pane().message, QStringLiteral("PlumOnTray [amount]"));
    QCOMPARE(pane().text, Shown(TabDescription(SecondEntry())));
}

void TestForm1::click_gestures_data()
{
    // A gesture is a list of steps separated by commas, carried out from left to right. clicks
    // counts the Click signals expected over the whole list, not the mouse clicks made.
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("selected"); // after the gesture: 0 none, 1 the first entry, 2 the one below it
    QTest::newRow("click on a node") << "node" << 1 << 1;
    QTest::newRow("click on empty space, nothing selected") << "empty" << 1 << 0;
    QTest::newRow("click on empty space keeps the selection") << "node,empty" << 2 << 1;
    QTest::newRow("keyboard move") << "node,down" << 1 << 2;
    // Qt's own Ctrl+click would deselect the node and leave the click nothing to show.
    QTest::newRow("Ctrl+click on the node the keyboard selected") << "node,down,ctrl-other" << 2 << 2;
    QTest::newRow("press inside, release outside") << "drag-out" << 0 << 0;
    // The keyboard shows the selected node as a click does.
    QTest::newRow("Return on the node the keyboard selected") << "node,down,return" << 2 << 2;
    QTest::newRow("keypad Enter on the selected node") << "node,enter" << 2 << 1;
    QTest::newRow("Space on the selected node") << "node,down,space" << 2 << 2;
    QTest::newRow("Return with nothing selected") << "return" << 0 << 0;
    QTest::newRow("Ctrl+Return is no click") << "node,ctrl-return" << 1 << 1;
}

// What the tree tells the window, gesture by gesture: how many clicks, and the node
// selected at each, which must already be up to date when the click arrives.
void TestForm1::click_gestures()
{
    QFETCH(QString, gesture);
    QFETCH(int, clicks);
    QFETCH(int, selected);
    open(0);
    auto* t = qobject_cast<TreeView1Control*>(tree());
    QVERIFY(t);
    // Translates the selected column into node indices: 0 stays "none", 1 becomes the first
    // entry's index and 2 that of the entry below it.
    const QList<int> entries{0, FirstEntry(), SecondEntry()};
    QTreeWidgetItem* first = Node(t, FirstEntry());
    QVERIFY(first && Node(t, SecondEntry()));
    for (QTreeWidgetItem* p = first->parent(); p; p = p->parent())
        p->setExpanded(true);
    QList<int> selectedAtClick;
    // The selection is noted while the signal is being delivered. A tree that emitted Click before
    // updating its selection would leave the previous node in this list.
    connect(t, &TreeView1Control::Click, this, [&] { selectedAtClick << SelectedIndex(t); });
    QWidget* viewport = t->viewport();
    const QPoint empty(viewport->width() - 5, viewport->height() - 5);
    QVERIFY(t->itemAt(empty) == nullptr);
    for (const QString& step : gesture.split(QLatin1Char(','))) {
        if (step == QLatin1String("node"))
            QTest::mouseClick(viewport, Qt::LeftButton, {}, t->visualItemRect(first).center());
        else if (step == QLatin1String("ctrl-other")) // the node below, selected by the keyboard
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier,
                              t->visualItemRect(Node(t, SecondEntry())).center());
        else if (step == QLatin1String("empty"))
            QTest::mouseClick(viewport, Qt::LeftButton, {}, empty);
        else if (step == QLatin1String("down"))
            QTest::keyClick(t, Qt::Key_Down);
        else if (step == QLatin1String("return"))
            QTest::keyClick(t, Qt::Key_Return);
        else if (step == QLatin1String("enter"))
            QTest::keyClick(t, Qt::Key_Enter, Qt::KeypadModifier);
        else if (step == QLatin1String("space"))
            QTest::keyClick(t, Qt::Key_Space);
        else if (step == QLatin1String("ctrl-return"))
            QTest::keyClick(t, Qt::Key_Return, Qt::ControlModifier);
        else if (step == QLatin1String("drag-out")) {
            // The press lands 5 pixels inside the viewport's corner and the release 45 pixels
            // beyond it both ways. Press and release must both be inside to count as a click, so
            // none is expected.
            QTest::mousePress(viewport, Qt::LeftButton, {}, empty);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, empty + QPoint(50, 50));
        }
    }
    QCOMPARE(selectedAtClick.size(), clicks);
    QCOMPARE(SelectedIndex(t), entries[selected]);
    // After "node,down" the only click came before the key, so it must have seen the first entry
    // although the second is selected at the end. In the other rows that expect clicks, the last
    // click sees the final selection.
    if (clicks > 0)
        QCOMPARE(selectedAtClick.last(), entries[gesture.endsWith(QLatin1String("down")) ? 1 : selected]);
}

void TestForm1::switch_frenchToEnglishWhileEntryShown()
{
    open(1);
    clickNode(FirstEntry());
    action("mnuenglish")->trigger();

    QCOMPARE(LangueActive, qint16(2));
    QCOMPARE(platform::testing::Items(tree()).size(), NodeCount());
    QCOMPARE(Node(tree(), 1)->text(0), QStringLiteral("Cheats warcraft III - global info"));
    QVERIFY(!Node(tree(), 1)->isExpanded());
    QVERIFY(tree()->selectedItems().isEmpty());
    QCOMPARE(child<QMenu>("mnuFichier")->title(), QStringLiteral("&File"));
    QCOMPARE(child<QLabel>("Label2")->text(), QStringLiteral("Example"));
    QVERIFY(action("mnuenglish")->isChecked());
    QVERIFY(!action("mnufrancais")->isChecked());

    // The switch brings back the general information in the new language but leaves the fields
    // beneath it alone, so the French code stays in LblMessage until a node is clicked again.
    Pane p = pane();
    QVERIFY(p.info && !p.description);
    QCOMPARE(child<QLabel>("Label4")->text(), Shown(InfoGenerale));
    QVERIFY(InfoGenerale.startsWith(QStringLiteral("- The codes")));
    // Left as the last click left them, out of sight under the panel.
    QCOMPARE(p.message, QStringLiteral("MarbleDusk [montant]"));
    QVERIFY(p.code && p.example);

    // The rebuilt tree has no selection, so this click finds no node to show and must change
    // nothing, not even the French text left in the field.
    clickEmptySpace(); // nothing selected in the new tree
    QCOMPARE(pane().message, QStringLiteral("MarbleDusk [montant]"));
    QVERIFY(pane().info);

    clickNode(FirstEntry());
    p = pane();
    QCOMPARE(p.message, QStringLiteral("MarbleDusk [amount]"));
    QCOMPARE(p.exemple, QStringLiteral("MarbleDusk 526"));
    QVERIFY(p.text.startsWith(QStringLiteral("Gives you")));
}

void TestForm1::switch_sameLanguageRebuildsEverything_data()
{
    QTest::addColumn<int>("langue");
    QTest::addColumn<QString>("item");
    QTest::newRow("French again") << 1 << "mnufrancais";
    QTest::newRow("English again") << 2 << "mnuenglish";
}

void TestForm1::switch_sameLanguageRebuildsEverything()
{
    QFETCH(int, langue);
    QFETCH(QString, item);
    open(qint16(langue));
    clickNode(LevelEntry());
    // Choosing the language already in use is not skipped: the tree is filled again, the selection
    // is dropped and the general information returns.
    action(qPrintable(item))->trigger();
    QCOMPARE(LangueActive, qint16(langue));
    QCOMPARE(platform::testing::Items(tree()).size(), NodeCount());
    QVERIFY(tree()->selectedItems().isEmpty());
    QVERIFY(!Node(tree(), 1)->isExpanded());
    QVERIFY(pane().info);
    QVERIFY(!pane().description);
    // A checkable action outside an exclusive group flips its own mark when triggered. Choosing
    // the ticked language must still leave exactly that one ticked.
    QCOMPARE(action("mnufrancais")->isChecked(), langue == 1);
    QCOMPARE(action("mnuenglish")->isChecked(), langue != 1);
}

void TestForm1::quit_closesTheWindow()
{
    open(0);
    clickNode(FirstEntry());
    action("mnuQuitter")->trigger();
    // Deletion on close is put off until the event loop runs, so the pointer is polled and not
    // read once.
    QTRY_VERIFY(form.isNull());
}

namespace {

// The node as a screen reader finds it in the tree.
QAccessibleInterface* AccessibleNode(QTreeWidget* tree, const QString& text)
{
    // An accessible tree lists only the rows that are laid out, so callers expand the nodes first.
    // Rows are matched by caption and the first match is returned; null means none was found.
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(tree);
    for (int i = 0; view && i < view->childCount(); ++i) {
        QAccessibleInterface* child = view->child(i);
        if (child && child->role() == QAccessible::TreeItem && child->text(QAccessible::Name) == text)
            return child;
    }
    return nullptr;
}

QStringList LabelTexts(QWidget* widget)
{
    QStringList texts;
    // With the Label relation Qt returns the objects that label the widget, such as a QLabel whose
    // buddy it is. A widget without a label gives an empty list.
    for (const auto& relation : QAccessible::queryAccessibleInterface(widget)->relations(QAccessible::Label))
        texts << relation.first->text(QAccessible::Name);
    return texts;
}

} // namespace

void TestForm1::fields_clickKeepsTheFocusOnTheTree_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("code") << QByteArray("LblMessage");
    QTest::newRow("example") << QByteArray("LblExemple");
}

void TestForm1::fields_clickKeepsTheFocusOnTheTree()
{
    QFETCH(QByteArray, field);
    open(0);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    clickNode(FirstEntry());
    QCOMPARE(QApplication::focusWidget(), tree());
    auto* label = child<QLabel>(field.constData());
    // The click goes in through the window, which finds the widget under the point as it does for
    // a real mouse, instead of being handed straight to the label.
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, label->mapTo(form, label->rect().center()));
    QCOMPARE(QApplication::focusWidget(), tree());
    // The key is sent to whichever widget has the focus, so the selection moves only if the click
    // on the field left the focus with the tree.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(SelectedIndex(tree()), SecondEntry());
}

void TestForm1::fields_rightClickOffersCopyAndSelectAll_data()
{
    QTest::addColumn<int>("langue");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QString>("selectAll");
    // These are the window's own captions, not Qt's: toolkit_textsFollowTheLanguage expects
    // "Cop&ier" and a "Select All" without a mnemonic from Qt's menu.
    const QString copierFr = QStringLiteral("&Copier"), toutFr = QString::fromUtf8("Tout &sélectionner");
    const QString copyEn = QStringLiteral("&Copy"), allEn = QStringLiteral("Select &All");
    QTest::newRow("French, code") << 1 << QByteArray("LblMessage") << copierFr << toutFr;
    QTest::newRow("French, example") << 1 << QByteArray("LblExemple") << copierFr << toutFr;
    QTest::newRow("English, code") << 2 << QByteArray("LblMessage") << copyEn << allEn;
    // A negative number means open in French, then switch to English from the menu. The menu of
    // the field must follow the switch.
    QTest::newRow("French switched to English") << -2 << QByteArray("LblExemple") << copyEn << allEn;
}

void TestForm1::fields_rightClickOffersCopyAndSelectAll()
{
    QFETCH(int, langue);
    QFETCH(QByteArray, field);
    QFETCH(QString, copy);
    QFETCH(QString, selectAll);
    open(langue < 0 ? 1 : qint16(langue));
    if (langue < 0)
        action("mnuenglish")->trigger();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    clickNode(FirstEntry());
    auto* label = child<QLabel>(field.constData());
    // Text left on the clipboard by an earlier row could otherwise make the comparison at the end
    // pass without any copy.
    QGuiApplication::clipboard()->clear();

    // mouseClick() returns while the menu is still open, so the window must show it without
    // blocking. The result is null when no popup appeared or when it is not a menu.
    const auto rightClick = [&]() -> QMenu* {
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, label->mapTo(form, label->rect().center()));
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    QMenu* menu = rightClick();
    QVERIFY(menu);
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), copy);
    QCOMPARE(actions[1]->text(), selectAll);
    QVERIFY(!actions[0]->isEnabled()); // nothing selected yet
    actions[1]->trigger();
    menu->close();
    QCOMPARE(label->selectedText(), label->text());

    // Copy was disabled in the first menu because nothing was selected then. The menu is opened
    // anew to see the changed state, and the selection has to survive both the closing and this
    // second right click.
    menu = rightClick();
    QVERIFY(menu);
    QVERIFY(menu->actions()[0]->isEnabled());
    menu->actions()[0]->trigger();
    menu->close();
    QCOMPARE(QGuiApplication::clipboard()->text(), label->text());
    QTRY_COMPARE(QApplication::focusWidget(), tree());
}

void TestForm1::fields_arialAtItsNormalWidth()
{
    open(0);
    clickNode(FirstEntry()); // a cheat entry
    // Measured against the same face and size taken on its own, outside any window.
    const QString widest = QStringLiteral("EveryTowerFallsToMyHorde");
    const QFont message = widgets::Font(QStringLiteral("Arial"), 9, true);
    const QFont exemple = widgets::Font(QStringLiteral("Arial"), 9.75);
    // Widths are compared rather than font objects, because a narrowing inherited from the
    // window's default font shows up in the width even when family and size agree.
    QCOMPARE(QFontMetrics(child<QLabel>("LblMessage")->font()).horizontalAdvance(widest),
             QFontMetrics(message).horizontalAdvance(widest));
    QCOMPARE(QFontMetrics(child<QLabel>("LblExemple")->font()).horizontalAdvance(widest),
             QFontMetrics(exemple).horizontalAdvance(widest));
    // The window's own default font stays narrowed.
    QCOMPARE(child<QLabel>("Label1")->font().stretch(), widgets::DefaultWindowFont().stretch());
}

void TestForm1::menus_inTheMenuBarFont()
{
    open(2);
    const QFont bar = form->menuBar()->font();
    // The bar's font must differ from the application's in family or size. Otherwise a menu that
    // fell back to the application font would pass the comparisons below.
    QVERIFY(QFontInfo(bar).family() != QFontInfo(QApplication::font()).family()
            || QFontInfo(bar).pointSizeF() != QFontInfo(QApplication::font()).pointSizeF());
    for (const char* name : {"mnuFichier", "mnulangue"}) {
        const QFontInfo menu(child<QMenu>(name)->font());
        QCOMPARE(menu.family(), QFontInfo(bar).family());
        QCOMPARE(menu.pointSizeF(), QFontInfo(bar).pointSizeF());
        // The width of a sample text is compared too, since family and size alone would not reveal
        // a different stretch.
        QCOMPARE(QFontMetrics(child<QMenu>(name)->font()).horizontalAdvance(QStringLiteral("Francais English")),
                 QFontMetrics(bar).horizontalAdvance(QStringLiteral("Francais English")));
    }
}

void TestForm1::menus_clearedMarkDrawsNoBox_data()
{
    QTest::addColumn<int>("langue");
    QTest::addColumn<QByteArray>("checked");
    QTest::addColumn<QByteArray>("cleared");
    QTest::newRow("French") << 1 << QByteArray("mnufrancais") << QByteArray("mnuenglish");
    QTest::newRow("English") << 2 << QByteArray("mnuenglish") << QByteArray("mnufrancais");
}

void TestForm1::menus_clearedMarkDrawsNoBox()
{
    QFETCH(int, langue);
    QFETCH(QByteArray, checked);
    QFETCH(QByteArray, cleared);
    open(qint16(langue));
    auto* menu = child<QMenu>("mnulangue");
    menu->popup(form->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    // A highlighted item has its own background colour, which would spoil the count of pixels that
    // differ, so no item is left active when the picture is taken.
    menu->setActiveAction(nullptr);
    const QImage image = menu->grab().toImage();
    menu->close();

    // The mark's column: from inside the menu's frame to where the caption may begin.
    const int frame = qMax(1, menu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu));
    // Counts the pixels in the mark's column that differ from the item's background, sampled one
    // pixel in from the left at mid height. The column is as wide as the item is high, 20 pixels
    // at most: 18 columns for an item 18 high, 20 for one 24 high.
    const auto markPixels = [&](const char* name) {
        const QRect item = menu->actionGeometry(action(name)).adjusted(frame, frame, 0, -frame);
        const QColor background = image.pixelColor(item.left() + 1, item.center().y());
        int differing = 0;
        for (int y = item.top(); y <= item.bottom(); ++y)
            for (int x = item.left(); x < item.left() + qMin(item.height(), 20); ++x)
                if (image.pixelColor(x, y) != background)
                    ++differing;
        return differing;
    };
    QCOMPARE(markPixels(cleared.constData()), 0);
    // The ticked item must show something in the same column. This proves that the count looks
    // where a mark is drawn, so the zero above means more than a missed spot.
    QVERIFY(markPixels(checked.constData()) > 0);
}

void TestForm1::accessible_namesAndLabels_data()
{
    QTest::addColumn<int>("langue"); // negative: opened in French, then switched to English
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("labels");

    const QString code = QStringLiteral("Code");
    QTest::newRow("French tree") << 1 << QByteArray("TreeView1") << QStringLiteral("Codes de triche") << QStringList();
    QTest::newRow("English tree") << 2 << QByteArray("TreeView1") << QStringLiteral("Cheat codes") << QStringList();
    QTest::newRow("tree after switch") << -2 << QByteArray("TreeView1") << QStringLiteral("Cheat codes")
                                       << QStringList();
    QTest::newRow("French code field") << 1 << QByteArray("LblMessage") << QStringLiteral("MarbleDusk [montant]")
                                       << QStringList{code};
    QTest::newRow("English code field") << 2 << QByteArray("LblMessage") << QStringLiteral("MarbleDusk [amount]")
                                        << QStringList{code};
    // An empty name tells the test to expect the text the field itself shows, since the example
    // reads the same in both languages. Only the label beside it changes.
    QTest::newRow("French example field") << 1 << QByteArray("LblExemple") << QString() << QStringList{"Exemple"};
    QTest::newRow("example field after switch") << -2 << QByteArray("LblExemple") << QString()
                                                << QStringList{"Example"};
    QTest::newRow("French description") << 1 << QByteArray("LblDescription") << QStringLiteral("Description")
                                        << QStringList{"Description :"};
    QTest::newRow("English description") << 2 << QByteArray("LblDescription") << QStringLiteral("Description")
                                         << QStringList{"Description :"};
}

void TestForm1::accessible_namesAndLabels()
{
    QFETCH(int, langue);
    QFETCH(QByteArray, object);
    QFETCH(QString, name);
    QFETCH(QStringList, labels);
    open(langue < 0 ? 1 : qint16(langue));
    if (langue < 0)
        action("mnuenglish")->trigger();
    // The two fields are empty until an entry is shown, and a label's accessible name is its text,
    // so a node has to be clicked before the names are read.
    clickNode(FirstEntry());
    QWidget* widget = child<QWidget>(object.constData());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    // An empty name in the table: the field's own text, whatever the language.
    const QString expected = name.isEmpty() ? child<QLabel>(object.constData())->text() : name;
    QVERIFY(!expected.isEmpty());
    QCOMPARE(accessible->text(QAccessible::Name), expected);
    QCOMPARE(LabelTexts(widget), labels);
}

void TestForm1::accessible_entryNodesCarryTheirTexts_data()
{
    QTest::addColumn<int>("langue"); // negative: opened in French, then switched to English
    QTest::addColumn<int>("index");
    // What is heard, up to the node's own long text, which follows it: its description, or
    // for the root the general information.
    QTest::addColumn<QString>("heard");
    // French puts a space before each colon and English does not, so the two rows differ in more
    // than their words.
    QTest::newRow("French entry") << 1 << FirstEntry() << "Code : MarbleDusk [montant]. Exemple : MarbleDusk 526. Description : ";
    QTest::newRow("English entry") << 2 << FirstEntry() << "Code: MarbleDusk [amount]. Example: MarbleDusk 526. Description: ";
    QTest::newRow("English entry after switch")
        << -2 << LevelEntry() << "Code: TravelGate [race] [level]. Example: TravelGate human 5. Description: ";
    // The example is the code itself: said once.
    QTest::newRow("French last entry") << 1 << NodeCount() << "Code : TheCalmRemain. Description : ";
    QTest::newRow("English last entry") << 2 << NodeCount() << "Code: TheCalmRemain. Description: ";
    QTest::newRow("French category") << 1 << LevelCategory() << "";
    QTest::newRow("French root") << 1 << 1 << "";
    QTest::newRow("English root after switch") << -2 << 1 << "";
}

void TestForm1::accessible_entryNodesCarryTheirTexts()
{
    QFETCH(int, langue);
    QFETCH(int, index);
    QFETCH(QString, heard);
    open(langue < 0 ? 1 : qint16(langue));
    if (langue < 0)
        action("mnuenglish")->trigger();
    // Only rows under expanded parents can be found by AccessibleNode(), so the whole tree is
    // opened first.
    tree()->expandAll();
    QTreeWidgetItem* node = Node(tree(), index);
    QVERIFY(node);
    QAccessibleInterface* item = AccessibleNode(tree(), node->text(0));
    QVERIFY(item);
    // The expected text is the row's opening followed by the node's own long text: the general
    // information for index 1, the description for any other. Categories and the root have an
    // empty opening, so only the long text is heard.
    QCOMPARE(item->text(QAccessible::Description), heard + Shown(index == 1 ? InfoGenerale : TabDescription(index)));
    // Only a click refreshes the pane.
    QVERIFY(!child<QLabel>("Label4")->isHidden());
}

void TestForm1::toolkit_textsFollowTheLanguage_data()
{
    QTest::addColumn<QList<int>>("langues"); // at the load, then each chosen from the menu
    QTest::addColumn<QStringList>("texts");  // the description's own menu, then a message box's Cancel

    // Three texts in the order QtTexts() returns them. The box is read-only, so its standard menu
    // offers only Copy and Select All; Cancel follows from the message box.
    const QStringList french{"Cop&ier", QString::fromUtf8("Tout sélectionner"), "Annuler"};
    const QStringList english{"&Copy", "Select All", "Cancel"};
    QTest::newRow("French") << QList<int>{1} << french;
    QTest::newRow("English") << QList<int>{2} << english;
    QTest::newRow("none chosen") << QList<int>{0} << english;
    // Rows with two languages check that the earlier one leaves nothing behind: Qt's French texts
    // must be gone after the change to English, and come back in the opposite case.
    QTest::newRow("French, then English") << QList<int>{1, 2} << english;
    QTest::newRow("English, then French") << QList<int>{2, 1} << french;
    QTest::newRow("French again") << QList<int>{1, 1} << french;
}

void TestForm1::toolkit_textsFollowTheLanguage()
{
    QFETCH(QList<int>, langues);
    QFETCH(QStringList, texts);
    open(qint16(langues.first()));
    // The first language was used to open the window, so only the later ones are chosen from the
    // menu. {1, 2} opens in French and triggers English once; a list of one triggers nothing.
    for (int langue : langues.mid(1))
        action(langue == 1 ? "mnufrancais" : "mnuenglish")->trigger();
    // The context menu and the message box are created inside this call, after the last switch, so
    // they show the texts Qt gives at that moment.
    QCOMPARE(QtTexts(form), texts);
}

// Supplies main() with a QApplication, which the widgets need. The include after it is required
// because a class with Q_OBJECT is defined in this .cpp, so its generated code has to be compiled
// here.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
