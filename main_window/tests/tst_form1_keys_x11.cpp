// The main window's keys pressed through a real X server, as a user's keyboard presses them:
// Copy on the tree, the find field, the keys every desktop program answers; and that the
// find field, once closed, leaves the window and its menus as they were.
#include "catalogue/Module1.h"
#include "main_window/Form1.h"
#include "platform/testing/ModalPoller.h"
#include "platform/testing/TreeNodes.h"
#include "platform/testing/XKeys.h"
#include "CatalogueNodes.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

using namespace Module1;
using platform::testing::Node;
using platform::testing::SelectedIndex;

// PressXKeys answers an empty text on success and the failure otherwise. This is a macro because
// QVERIFY2 reports and returns from the function it stands in, so a key that cannot be pressed
// ends the test itself. It is variadic because the preprocessor splits a braced list such as
// {"BackSpace", "Tab"} at its comma.
#define PRESS(...)                                                                                         \
    do {                                                                                                   \
        const QString failure = platform::testing::PressXKeys(__VA_ARGS__);                                \
        QVERIFY2(failure.isEmpty(), qPrintable(failure));                                                  \
    } while (0)
#define TYPE(text)                                                                                         \
    do {                                                                                                   \
        const QString failure = platform::testing::TypeXText(text);                                        \
        QVERIFY2(failure.isEmpty(), qPrintable(failure));                                                  \
    } while (0)

namespace {

// Catalogue texts break lines with CR LF, while a QPlainTextEdit gives its text back with LF
// alone. An expected text goes through here before it is compared with the pane or with what was
// copied from it.
QString Shown(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The captions a user sees in the tree, in display order: opened and not hidden up to the top.
QStringList Visible(QTreeWidget* tree)
{
    QStringList captions;
    // The iterator walks parents before children, so captions come out from top to bottom. A node
    // counts when neither it nor any ancestor is hidden and every ancestor is expanded; the inner
    // loop stops at the first ancestor that fails. Scrolling plays no part: a row outside the
    // viewport is still listed.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        bool seen = !(*it)->isHidden();
        for (QTreeWidgetItem* p = (*it)->parent(); seen && p; p = p->parent())
            seen = !p->isHidden() && p->isExpanded();
        if (seen)
            captions << (*it)->text(0);
    }
    return captions;
}

// Everything of the tree the find field must put back.
struct TreeState {
    // Nodes are kept as indexes, not as item pointers, so a saved state stays comparable whatever
    // becomes of the items.
    QSet<int> expanded;
    int selected;
    int current;
    QStringList visible;
    int scroll;
    bool operator==(const TreeState& o) const
    {
        // The current item is compared apart from the selected one, since Qt tracks the two
        // separately and a filter could move one without the other.
        return expanded == o.expanded && selected == o.selected && current == o.current && visible == o.visible
               && scroll == o.scroll;
    }
};

TreeState StateOf(QTreeWidget* tree)
{
    // The values follow the order of the fields in TreeState, as aggregate initialisation
    // requires. The expanded set starts empty and is filled by the loop below, which also takes in
    // nodes that are expanded under a collapsed or hidden parent.
    TreeState state{{}, SelectedIndex(tree), platform::testing::IndexOf(tree->currentItem()), Visible(tree),
                    tree->verticalScrollBar()->value()};
    for (QTreeWidgetItem* item : platform::testing::Items(tree))
        if (item->isExpanded())
            state.expanded.insert(platform::testing::IndexOf(item));
    return state;
}

} // namespace

// Qt Test runs each slot once, or once for each row of the matching _data slot, and calls
// cleanup() after every run. A test starts with open(), which makes a new window, so nothing of
// the tree or the find field carries over. Only Module1's language is global, and open() sets it
// each time.
class TestForm1KeysX11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void copy_putsWhatTheNodeShows_data();
    void copy_putsWhatTheNodeShows();
    void find_narrowsTheTreeAsTyped_data();
    void find_narrowsTheTreeAsTyped();
    void find_closingRestoresTheTree_data();
    void find_closingRestoresTheTree();
    void find_returnShowsTheFirstMatchThenCopy();
    void find_languageSwitchWhileOpen();
    void keys_quitPrintAbout_data();
    void keys_quitPrintAbout();
    void find_closedLeavesWindowAndMenusAsTheyWere();

private:
    void open(qint16 langue);
    void clickNode(int index);
    // Both lookups are made afresh at each call and give null when no such child exists, which is
    // why the first wait for the find field tests field() before asking for its focus.
    QTreeWidget* tree() { return form->findChild<QTreeWidget*>(QStringLiteral("TreeView1")); }
    QLineEdit* field() { return form->findChild<QLineEdit*>(QStringLiteral("TxtRecherche")); }

    // Goes null by itself when the window is destroyed, which is how the Ctrl+Q rows see that the
    // window has gone.
    QPointer<Form1> form;
};

void TestForm1KeysX11::cleanup()
{
    // Runs after failed rows too, so no window stays behind to take the next row's keys. After
    // Ctrl+Q the pointer is already null, and deleting null does nothing.
    delete form.data();
}

void TestForm1KeysX11::open(qint16 langue)
{
    // The language is set before the window is built, so that the window loads in it.
    LangueActive = langue;
    form = new Form1;
    form->show();
    form->activateWindow();
    // Keys sent through the X server go to whichever window has the keyboard, so the window must
    // be active, with the tree focused, before a test presses anything. The last wait is for the
    // description pane, which tests read without checking for null.
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree()));
    QTRY_VERIFY(form->findChild<QPlainTextEdit*>(QStringLiteral("LblDescription")));
}

void TestForm1KeysX11::clickNode(int index)
{
    QTreeWidgetItem* node = Node(tree(), index);
    QVERIFY(node);
    // An item under a collapsed parent has no rectangle to click, so the ancestors are opened
    // first and the item is then scrolled into the viewport. These ancestors stay expanded, and a
    // state taken afterwards includes them.
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        p->setExpanded(true);
    tree()->scrollToItem(node);
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // tree widget.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(node).center());
    QCOMPARE(SelectedIndex(tree()), index);
}

void TestForm1KeysX11::copy_putsWhatTheNodeShows_data()
{
    QTest::addColumn<int>("langue");
    QTest::addColumn<int>("index"); // 0: nothing selected
    QTest::addColumn<QString>("copied"); // empty: the long text the pane shows
    QTest::newRow("English entry") << 2 << FirstEntry() << "MarbleDusk [amount]";
    QTest::newRow("French entry") << 1 << FirstEntry() << "MarbleDusk [montant]";
    QTest::newRow("English category: its description") << 2 << LevelCategory() << "";
    QTest::newRow("French root: the general information") << 1 << 1 << "";
    QTest::newRow("nothing selected: the clipboard kept") << 2 << 0 << "kept";
}

void TestForm1KeysX11::copy_putsWhatTheNodeShows()
{
    QFETCH(int, langue);
    QFETCH(int, index);
    QFETCH(QString, copied);
    open(qint16(langue));
    // Row 0 leaves the selection as the window opened it, and Ctrl+C must then leave the clipboard
    // alone.
    if (index)
        clickNode(index);
    // The long texts are looked up here and not in the data function, because they depend on the
    // language, which is set by open(). Node 1, the root, stands for the general information;
    // other nodes have their own description.
    if (copied.isEmpty())
        copied = Shown(index == 1 ? InfoGenerale : TabDescription(index));
    // A known text is put in first, so that a copy left by an earlier row cannot pass for this
    // one.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    PRESS({"ctrl+c"});
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), copied);
    // In the row that expects "kept", the wait above succeeds at once, perhaps before the key has
    // been handled. The pause and the second comparison catch a clipboard that changes late.
    QTest::qWait(50);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void TestForm1KeysX11::find_narrowsTheTreeAsTyped_data()
{
    QTest::addColumn<int>("langue");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QString>("announced");
    QTest::addColumn<QString>("name");
    const QString en = QStringLiteral("Cheats warcraft III - global info");
    const QString fr = QStringLiteral("Cheats warcraft III - infos generales");
    const QString findEn = QStringLiteral("Find an entry"), findFr = QString::fromUtf8("Rechercher une entrée");
    QTest::newRow("by caption") << 2 << "god mode" << QStringList{en, "Battles", "God mode"} << "1 entry matches"
                                << findEn;
    QTest::newRow("by code, in lower case")
        << 2 << "plumontray" << QStringList{en, "Resources", "Lumber"} << "1 entry matches" << findEn;
    QTest::newRow("by example") << 2 << "3255" << QStringList{en, "Resources", "Lumber"} << "1 entry matches"
                                << findEn;
    // The count is of entries only: four captions stay in sight here, but the root and the
    // category "Time" are there just as parents, so "2 entries match".
    QTest::newRow("two entries") << 2 << "clockworkpauses" << QStringList{en, "Time", "Stop time", "Choose time"}
                                 << "2 entries match" << findEn;
    QTest::newRow("French, a description without its accent")
        << 1 << "invincibilite" << QStringList{fr, "battailes", "Mode dieu"}
        << QString::fromUtf8("1 entrée correspond") << findFr;
    QTest::newRow("French, an accent inside a word of a description")
        << 1 << "creer" << QStringList{fr, "campement", "Restrictions nourriture"}
        << QString::fromUtf8("1 entrée correspond") << findFr;
    QTest::newRow("French, a caption in capitals without its accent")
        << 1 << "DEVOILER" << QStringList{fr, "carte", QString::fromUtf8("Dévoiler toute la carte")}
        << QString::fromUtf8("1 entrée correspond") << findFr;
    // The category "heures" contains the typed word itself and is still not counted: five captions
    // are visible and three entries announced.
    QTest::newRow("French, several") << 1 << "heure"
                                     << QStringList{fr, "heures", QString::fromUtf8("Aller à l'aurore"),
                                                    "Aller au crepuscule", "Choisir l'heure"}
                                     << QString::fromUtf8("3 entrées correspondent") << findFr;
    // Without a match even the root is hidden, so the list of visible captions is empty.
    QTest::newRow("no match") << 2 << "zzq" << QStringList{} << "No entry matches" << findEn;
    QTest::newRow("French, no match") << 1 << "zzq" << QStringList{} << QString::fromUtf8("Aucune entrée ne correspond")
                                      << findFr;
}

void TestForm1KeysX11::find_narrowsTheTreeAsTyped()
{
    QFETCH(int, langue);
    QFETCH(QString, typed);
    QFETCH(QStringList, visible);
    QFETCH(QString, announced);
    QFETCH(QString, name);
    open(qint16(langue));
    PRESS({"ctrl+f"});
    QTRY_VERIFY(field() && field()->hasFocus());
    TYPE(typed);
    // Characters arrive one by one from the X server, so the whole text is awaited. The tree is
    // then compared without waiting: it must already be narrowed when the field holds the text.
    QTRY_COMPARE(field()->text(), typed);
    QCOMPARE(Visible(tree()), visible);
    // The accessible name says what the field is for, and the description carries the number of
    // matches, so a screen reader can tell the result without the tree being read.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field());
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), announced);
    // Typing shows nothing in the pane: the general information stays.
    QVERIFY(form->findChild<QLabel*>(QStringLiteral("Label4"))->isVisible());
}

void TestForm1KeysX11::find_closingRestoresTheTree_data()
{
    QTest::addColumn<QStringList>("closing");
    QTest::addColumn<bool>("treeFocused");
    QTest::newRow("Escape") << QStringList{"Escape"} << true;
    // Four BackSpaces for the four letters of "time", then Tab to leave the emptied field. Where
    // the focus lands is not checked in this row.
    QTest::newRow("emptied and left") << QStringList{"BackSpace", "BackSpace", "BackSpace", "BackSpace", "Tab"}
                                      << false;
}

void TestForm1KeysX11::find_closingRestoresTheTree()
{
    QFETCH(QStringList, closing);
    QFETCH(bool, treeFocused);
    open(2);
    // A tree the user has opened here and there, an entry of one category selected.
    Node(tree(), LevelCategory())->setExpanded(true);
    clickNode(SecondEntry());
    const QStringList pane{form->findChild<QLabel*>(QStringLiteral("LblMessage"))->text(),
                           form->findChild<QPlainTextEdit*>(QStringLiteral("LblDescription"))->toPlainText()};
    const TreeState before = StateOf(tree());
    // Makes sure there is something to restore: the root, the category opened by hand and the
    // category of the clicked entry are three expanded nodes.
    QVERIFY(before.expanded.size() >= 3);

    PRESS({"ctrl+f"});
    QTRY_VERIFY(field() && field()->hasFocus());
    TYPE(QStringLiteral("time"));
    QTRY_COMPARE(field()->text(), QStringLiteral("time"));
    // Typing must have changed the tree, otherwise the comparison after closing would hold even if
    // nothing were restored.
    QVERIFY(!(StateOf(tree()) == before));

    PRESS(closing);
    QTRY_VERIFY(!field()->isVisible());
    QVERIFY(StateOf(tree()) == before);
    QCOMPARE(Visible(tree()), before.visible);
    if (treeFocused)
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree()));
    // The outer parentheses keep the commas of the braced list from being read as separate
    // arguments of QCOMPARE.
    QCOMPARE((QStringList{form->findChild<QLabel*>(QStringLiteral("LblMessage"))->text(),
                          form->findChild<QPlainTextEdit*>(QStringLiteral("LblDescription"))->toPlainText()}),
             pane);
}

void TestForm1KeysX11::find_returnShowsTheFirstMatchThenCopy()
{
    open(2);
    PRESS({"ctrl+f"});
    QTRY_VERIFY(field() && field()->hasFocus());
    TYPE(QStringLiteral("plumontray"));
    PRESS({"Return"});
    // Return hands the focus to the tree, and the Ctrl+C further down relies on it: the key has to
    // copy the entry's code and not text from the find field.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree()));
    QCOMPARE(SelectedIndex(tree()), SecondEntry());
    // Shown as a click shows it.
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("LblMessage"))->text(), QStringLiteral("PlumOnTray [amount]"));
    QVERIFY(!form->findChild<QLabel*>(QStringLiteral("Label4"))->isVisible());
    QCOMPARE(form->findChild<QPlainTextEdit*>(QStringLiteral("LblDescription"))->toPlainText(),
             Shown(TabDescription(SecondEntry())));

    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    PRESS({"ctrl+c"});
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("PlumOnTray [amount]"));

    // Closed, the whole tree comes back with the entry found still chosen and in sight.
    PRESS({"Escape"});
    QTRY_VERIFY(!field()->isVisible());
    QCOMPARE(SelectedIndex(tree()), SecondEntry());
    // "Gold" and "Time" are filtered out while "plumontray" is typed, so seeing them again shows
    // that the filter is gone, while "Lumber" is the entry that was found.
    QVERIFY(Visible(tree()).contains(QStringLiteral("Gold")));
    QVERIFY(Visible(tree()).contains(QStringLiteral("Lumber")));
    QVERIFY(Visible(tree()).contains(QStringLiteral("Time")));
}

void TestForm1KeysX11::find_languageSwitchWhileOpen()
{
    open(1);
    PRESS({"ctrl+f"});
    QTRY_VERIFY(field() && field()->hasFocus());
    TYPE(QStringLiteral("bois"));
    QTRY_COMPARE(Visible(tree()), (QStringList{"Cheats warcraft III - infos generales", "ressources", "Le Bois",
                                               "L'or et le bois"}));
    form->findChild<QAction*>(QStringLiteral("mnuenglish"))->trigger();
    // The tree of the new language, whole and collapsed, the field closed.
    QVERIFY(!field()->isVisible());
    // With only the root in sight the tree is collapsed; the count that follows shows that all its
    // nodes are there, none left over from the other language and none missing.
    QCOMPARE(Visible(tree()), QStringList{"Cheats warcraft III - global info"});
    QCOMPARE(platform::testing::Items(tree()).size(), NodeCount());

    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    PRESS({"ctrl+f"});
    QTRY_VERIFY(field()->hasFocus());
    // A reopened field starts empty; "bois" from before the switch must not come back and filter
    // the English tree.
    QCOMPARE(field()->text(), QString());
    TYPE(QStringLiteral("lumber"));
    QTRY_COMPARE(Visible(tree()),
                 (QStringList{"Cheats warcraft III - global info", "Resources", "Lumber", "Gold and lumbers"}));
    QCOMPARE(QAccessible::queryAccessibleInterface(field())->text(QAccessible::Name), QStringLiteral("Find an entry"));
    QCOMPARE(QAccessible::queryAccessibleInterface(field())->text(QAccessible::Description),
             QStringLiteral("2 entries match"));
}

void TestForm1KeysX11::keys_quitPrintAbout_data()
{
    QTest::addColumn<int>("langue");
    QTest::addColumn<bool>("fromFind"); // pressed while the find field has the keyboard
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("opens"); // the modal window's name; empty: the window closes
    QTest::newRow("Ctrl+Q quits") << 2 << false << "ctrl+q" << "";
    QTest::newRow("Ctrl+Q quits from the find field") << 1 << true << "ctrl+q" << "";
    QTest::newRow("Ctrl+P opens the preview") << 1 << false << "ctrl+p" << "Form4";
    QTest::newRow("Ctrl+P from the find field") << 2 << true << "ctrl+p" << "Form4";
    QTest::newRow("F1, French About") << 1 << false << "F1" << "Form2";
    QTest::newRow("F1, English About") << 2 << false << "F1" << "Form3";
}

void TestForm1KeysX11::keys_quitPrintAbout()
{
    QFETCH(int, langue);
    QFETCH(bool, fromFind);
    QFETCH(QString, key);
    QFETCH(QString, opens);
    open(qint16(langue));
    // The menus show no key: the keys belong to the window.
    for (QAction* a : form->findChildren<QAction*>()) {
        // Qt's menus show an action's shortcut, and also whatever follows a tab in its text, at
        // the right of the item. Both must be absent for the menu to show no key.
        QVERIFY(a->shortcut().isEmpty());
        QVERIFY(!a->text().contains(QLatin1Char('\t')));
    }
    if (fromFind) {
        PRESS({"ctrl+f"});
        QTRY_VERIFY(field() && field()->hasFocus());
    }
    if (opens.isEmpty()) {
        PRESS({key});
        // Waits for the window to be destroyed, not merely hidden: only then does the QPointer
        // turn null.
        QTRY_VERIFY(form.isNull());
        return;
    }
    QString shownTitle;
    // Set up before the key is pressed, because the modal window must be met while it is open. The
    // poller closes it, which lets the main window take over again.
    platform::testing::ModalPoller poller(platform::testing::ModalPoller::Named(opens), [&](QWidget* w) {
        shownTitle = w->windowTitle();
        w->close();
    });
    PRESS({key});
    // The wait ends either way, when the window has been met or when the poller gives up; the next
    // line tells the two apart.
    QTRY_VERIFY(poller.Seen() || poller.TimedOut());
    QVERIFY(poller.Seen());
    QVERIFY(!form.isNull() && form->isVisible());
}

void TestForm1KeysX11::find_closedLeavesWindowAndMenusAsTheyWere()
{
    open(2);
    clickNode(FirstEntry());
    QMenuBar* bar = form->menuBar();
    // Takes the window, then each of the two menus opened by a click, as they appear on screen.
    // The pauses let painting settle. QVERIFY cannot be used in a lambda that returns a value, so
    // a menu that does not open gives an empty list, and the check for three pictures fails.
    const auto pictures = [&]() -> QList<QImage> {
        QTest::qWait(100);
        QList<QImage> shots{form->screen()->grabWindow(form->winId()).toImage()};
        for (const char* name : {"mnuFichier", "mnulangue"}) {
            auto* menu = form->findChild<QMenu*>(QLatin1String(name));
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
            if (!QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu; }) ||
                !QTest::qWaitForWindowExposed(menu))
                return {};
            QTest::qWait(100);
            shots << menu->screen()->grabWindow(menu->winId()).toImage();
            menu->close();
            QTest::qWait(50);
        }
        return shots;
    };
    const QList<QImage> before = pictures();
    QCOMPARE(before.size(), 3);
    // A blank grab would equal another blank grab and prove nothing, so the corner pixel must
    // differ from the middle one in each picture.
    for (const QImage& shot : before)
        QVERIFY(!shot.isNull() && shot.pixelColor(0, 0) != shot.pixelColor(shot.width() / 2, shot.height() / 2));

    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // Opening the menus moved the keyboard away, so the tree must have it back before Ctrl+F is
    // pressed.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree()));
    PRESS({"ctrl+f"});
    QTRY_VERIFY(field() && field()->hasFocus());
    TYPE(QStringLiteral("time"));
    QTRY_COMPARE(field()->text(), QStringLiteral("time"));
    QTest::qWait(50);
    PRESS({"Escape"});
    QTRY_VERIFY(!field()->isVisible());

    const QList<QImage> after = pictures();
    QCOMPARE(after.size(), 3);
    // In the order in which pictures() takes them, so that a failure names the right one.
    const char* names[] = {"window", "File menu", "Language menu"};
    for (int i = 0; i < 3; ++i) {
        // Both pictures are saved before the check below ends the test, so that they can be
        // compared by eye. A later failure overwrites them.
        if (after[i] != before[i]) {
            before[i].save(QStringLiteral("/tmp/find-before-%1.png").arg(i));
            after[i].save(QStringLiteral("/tmp/find-after-%1.png").arg(i));
        }
        QVERIFY2(after[i] == before[i], names[i]);
    }
}

QTEST_MAIN(TestForm1KeysX11)
#include "tst_form1_keys_x11.moc"
