/*
 * Drives the French and English About boxes and the hidden greeting as real windows, with
 * simulated mouse and keys, and checks layout, colours, focus, accessibility, mail and closing.
 * Most tests show a box through open() and reach its controls by object name. Others call exec(),
 * which blocks, so they first set up a ModalPoller whose callback works on the dialog from inside
 * that call. Links followed by a box end up in a recording mail program, installed by init() and
 * removed by cleanup(). The displayed address and the link address are globals, so both are saved
 * and restored around a test.
 */
#include "about/AboutBox.h"
#include "catalogue/LanguageTexts.h"
#include "about/Form5.h"
#include "about/Mail.h"
#include "program_icon/ProgramIcon.h"
#include "widgets/Fonts.h"
#include "widgets/Twips.h"
#include "platform/testing/ButtonFace.h"
#include "platform/testing/CaptionFit.h"
#include "platform/testing/Child.h"
#include "platform/testing/GeometryInTwips.h"
#include "platform/testing/LanguageRows.h"
#include "platform/testing/MailProgram.h"
#include "platform/testing/ModalPoller.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QAccessible>
#include <QtTest>

#include <memory>

using platform::testing::AddLanguageRows;
using platform::testing::MailProgram;
using platform::testing::ModalPoller;

namespace {

// Made without an owner, so nothing but its own closing or an explicit delete frees it. It comes
// back hidden: the caller picks show() or exec().
QDialog* NewBox(bool french)
{
    return new AboutBox(Module1::TextesDe(french ? Module1::Francais : Module1::Anglais).about);
}

// Written out instead of taken from AboutBox::LightBlue, so a change to that constant makes the
// colour checks fail.
const QColor LightBlue(192, 192, 255);

// Adds the rows that `rows` names once for each box, Form2 (French) then Form3 (English):
// each row's tag starts with the box, and its first column is the box's `french`.
template <typename Rows>
void ForEachBox(Rows rows)
{
    // The 13 rows of gesture_data() become 26 this way: "right Shift" turns into "Form2 right
    // Shift" and "Form3 right Shift".
    for (bool french : {true, false}) {
        const QString prefix = QLatin1String(french ? "Form2 " : "Form3 ");
        // Fills the first column and hands back the row, so the caller streams the remaining
        // columns. A data function that uses this must therefore declare `french` as its first
        // column.
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(prefix + QLatin1String(name))) << french;
        };
        // `french` is passed along as well, for rows whose expected values depend on the language;
        // the others leave that parameter unnamed.
        rows(row, french);
    }
}

// For a label whose caption wraps at word boundaries.
bool WrappedCaptionFits(const QLabel* label)
{
    // The room inside any frame or margin, which is what the text really gets.
    const QRect room = label->contentsRect();
    // The rectangle has the label's width, so the text wraps where the label would wrap it, and a
    // height far beyond need, so the result tells how tall the wrapped text wants to be.
    const QRect used = QFontMetrics(label->font())
                           .boundingRect(QRect(0, 0, room.width(), 10000),
                                         int(label->alignment()) | Qt::TextWordWrap, label->text());
    // Width is checked too, because a single word longer than the line cannot be wrapped and
    // sticks out sideways.
    const bool fits = used.width() <= room.width() && used.height() <= room.height();
    if (!fits)
        qWarning("\"%s\": %d x %d px in %d x %d", qPrintable(label->text()), used.width(), used.height(),
                 room.width(), room.height());
    return fits;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows of the test it
// is named after, and init() and cleanup() run around each row, so no row sees what another left
// behind.
class TestAbout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void box_windowSettings_data();
    void box_windowSettings();
    void box_controls_data();
    void box_controls();
    // Tests that vary by language alone take their rows from the shared helper; `french` is the
    // one column they fetch.
    void box_fontsColoursAndPointers_data() { AddLanguageRows("french", true, false); }
    void box_fontsColoursAndPointers();
    void box_okFlatWhiteInsideItsEdges_data();
    void box_okFlatWhiteInsideItsEdges();
    void box_focusOnOkThenTabToTheLink_data() { AddLanguageRows("french", true, false); }
    void box_focusOnOkThenTabToTheLink();
    void box_linkDrawsAFocusFrameWhileFocused_data() { AddLanguageRows("french", true, false); }
    void box_linkDrawsAFocusFrameWhileFocused();
    void box_reopeningsReuseTheStylesImages();
    void box_accessibleLink_data();
    void box_accessibleLink();
    void box_captionsFitTheirLabels_data() { AddLanguageRows("french", true, false); }
    void box_captionsFitTheirLabels();

    void gesture_data();
    void gesture();
    void gesture_opensTheGreetingOverTheModalBoxAgainAndAgain();

    void mail_handsTheLinkToTheMailProgram_data() { AddLanguageRows("french", true, false); }
    void mail_handsTheLinkToTheMailProgram();
    void mail_addressesAreIndependent();
    void mail_onlyALeftClickOnTheAddressSends();
    void mail_withoutMailProgram_showsNothingAndKeepsTheBox();
    void mail_keysOnTheLink_data();
    void mail_keysOnTheLink();

    void keys_closeTheBoxOnlyThroughItsButton_data();
    void keys_closeTheBoxOnlyThroughItsButton();
    void close_okAndCloseBoxDestroyTheBox_data();
    void close_okAndCloseBoxDestroyTheBox();

    void greeting_layout();
    void greeting_keysDoNotCloseIt();

private:
    void open(bool french);
    // Looks in the current `box`, so one must exist. The default type is enough for clicking and
    // focus; reading a text or a font needs QLabel or QPushButton.
    template <typename T = QWidget>
    T* child(const char* name)
    {
        return platform::testing::Child<T>(box, name);
    }

    // Becomes null by itself when the box is destroyed. Tests use that as proof of destruction,
    // and cleanup() can delete what is left without tracking who closed the box.
    QPointer<QDialog> box;
    // Receives the links in place of a real mail program: `received` is counted, and Links() gives
    // the addresses as text.
    MailProgram mail;
    // The addresses as they were before the test, since some tests overwrite the globals.
    QString savedShown;
    QString savedLink;
};

void TestAbout::init()
{
    savedShown = Module1::AdresseAffichee;
    savedLink = Module1::AdresseLien;
    // Must come before any click on the link, or the link would go to the desktop.
    mail.Install();
}

void TestAbout::cleanup()
{
    // Closes what a failed check left open, as a failing macro returns from the test at once.
    // After a normal closing the pointer is null and the delete does nothing.
    delete box.data();
    // Also runs after the test that has already uninstalled the mail program itself.
    MailProgram::Uninstall();
    Module1::AdresseAffichee = savedShown;
    Module1::AdresseLien = savedLink;
    // box_windowSettings() sets an application icon, which would otherwise stay for the tests that
    // follow.
    QApplication::setWindowIcon(QIcon());
    // Override pointers form a stack and one call removes one of them, hence the loop.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// For tests that work on a box without a modal loop.
void TestAbout::open(bool french)
{
    box = NewBox(french);
    box->show();
    // Being visible is not enough: until the window is active, QApplication::focusWidget() and
    // hasFocus() do not report the focus inside it.
    QVERIFY(QTest::qWaitForWindowActive(box));
}

void TestAbout::box_windowSettings_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("client");
    // Left, top, width and height in twips, 1/1440 inch. At 96 dpi, 15 twips make a pixel, so the
    // client area is 312 x 206 pixels. The two boxes differ in their left edge alone: 6750 against
    // 6495.
    QTest::newRow("Form2") << true << "Form2" << "A propos..." << QRect(6750, 5100, 4680, 3090);
    QTest::newRow("Form3") << false << "Form3" << "About..." << QRect(6495, 5100, 4680, 3090);
}

void TestAbout::box_windowSettings()
{
    QFETCH(bool, french);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, client);
    // An application icon must not become the box's own.
    QApplication::setWindowIcon(Module1::ProgramIcon());
    open(french);
    QCOMPARE(box->objectName(), name);
    QCOMPARE(box->windowTitle(), caption);
    QCOMPARE(platform::testing::GeometryInTwips(box), client);
    // setFixedSize() makes the two limits equal, which is how a border that cannot be dragged
    // shows here.
    QCOMPARE(box->minimumSize(), box->maximumSize());
    QVERIFY(box->windowIcon().isNull());
    QVERIFY(box->parentWidget() == nullptr);
    QCOMPARE(box->windowType(), Qt::Dialog);
    // FixedDialog passes Qt::CustomizeWindowHint, which drops the default title bar buttons, so
    // just the hints it names may appear.
    const Qt::WindowFlags flags = box->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
    // The tests that expect a null pointer after closing rest on this attribute.
    QVERIFY(box->testAttribute(Qt::WA_DeleteOnClose));
}

void TestAbout::box_controls_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("alignment");
    // BoxLabel() adds AlignTop to whatever it is given, so the expected values contain it as well.
    const int centred = int(Qt::AlignHCenter | Qt::AlignTop);
    const int left = int(Qt::AlignLeft | Qt::AlignTop);
    // The captions are repeated here letter for letter: a text edited in the catalogue has to be
    // edited here too.
    ForEachBox([&](const auto& row, bool french) {
        row("Label4") << "Label4" << QRect(840, 240, 3015, 255) << "Quillmark v0.1" << centred;
        row("Label1") << "Label1" << QRect(720, 720, 3135, 255)
                      << (french ? "-- Programme réalisé par Dorvan --" : "--Program made by Dorvan --") << centred;
        row("Label2") << "Label2" << QRect(600, 1200, 3375, 615)
                      << (french ? "Si vous des suggestions pour améliorer ce programme, n'hesitez pas à me contacter :"
                                 : "If you have any comment or suggestion, please contat me to:")
                      << centred;
        // Read while the rows are built, before init() runs for them. By then cleanup() has put
        // back any address an earlier test changed.
        row("Label3") << "Label3" << QRect(1320, 1920, 1935, 255) << Module1::AdresseAffichee << left;
        // The last value is a filler: the button's branch of the test does not read the alignment.
        row("Command1") << "Command1" << QRect(1680, 2520, 1095, 375) << "OK" << 0;
    });
}

void TestAbout::box_controls()
{
    QFETCH(bool, french);
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QFETCH(int, alignment);
    open(french);
    QWidget* control = child(qPrintable(name));
    QCOMPARE(platform::testing::GeometryInTwips(control), place);
    QVERIFY(control->isVisible());
    // MailLink derives from QLabel, so Label3 takes this branch too and is held to plain text like
    // the others.
    if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(int(label->alignment()), alignment);
        // Compares two truths: Label2 must wrap, and the other labels must not.
        QCOMPARE(label->wordWrap(), name == QLatin1String("Label2"));
        QCOMPARE(label->frameShape(), QFrame::NoFrame);
    } else {
        QCOMPARE(qobject_cast<QPushButton*>(control)->text(), caption);
        // Drawn by itself, still a push button to a screen reader, named by its caption.
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(control);
        QVERIFY(button);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), caption);
    }
}

void TestAbout::box_fontsColoursAndPointers()
{
    QFETCH(bool, french);
    open(french);
    QCOMPARE(box->palette().color(QPalette::Window), LightBlue);
    for (const char* name : {"Label4", "Label1", "Label2", "Label3"}) {
        auto* label = child<QLabel>(name);
        // A label paints the Window colour of its palette itself only with this set; the palette
        // checks below would pass without it.
        QVERIFY2(label->autoFillBackground(), name);
        QCOMPARE(label->palette().color(QPalette::Window), LightBlue);
        // The lines above read the group in use, which is the active one here. The inactive group
        // counts when another window, such as the greeting, is in front.
        QCOMPARE(label->palette().color(QPalette::Inactive, QPalette::Window), LightBlue);
        // The link has its own font, colour and pointer, checked further down. The names are C
        // strings, so == would compare addresses and not letters.
        if (qstrcmp(name, "Label3") != 0) {
            QCOMPARE(label->font(), widgets::DefaultWindowFont());
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
            QCOMPARE(label->cursor().shape(), Qt::ArrowCursor);
        }
    }

    auto* address = child<QLabel>("Label3");
    QCOMPARE(address->font().family(), widgets::InstalledFace(QStringLiteral("MS Sans Serif")));
    QCOMPARE(address->font().pointSizeF(), 8.25);
    // With the next line, this pins the order of the `false, true` that AboutBox passes to
    // widgets::Font: not bold, but underlined.
    QVERIFY(address->font().underline());
    QVERIFY(!address->font().bold());
    QCOMPARE(address->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(address->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(0, 0, 255));

    QCOMPARE(address->cursor().shape(), Qt::PointingHandCursor);

    QCOMPARE(box->cursor().shape(), Qt::ArrowCursor);
    auto* ok = child<QPushButton>("Command1");
    // AboutBox asks for the system colour TitleBarText here, and this expects it to come out as
    // white.
    QCOMPARE(ok->palette().color(QPalette::Button), QColor(Qt::white));
    QCOMPARE(ok->font(), widgets::DefaultWindowFont());
}

void TestAbout::box_okFlatWhiteInsideItsEdges_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("pressed");
    // The four combinations of focus and press, because the focus frame shifts the edges and the
    // press reverses their shading.
    ForEachBox([](const auto& row, bool) {
        row("focused") << true << false;
        row("normal") << false << false;
        row("pressed") << false << true;
        row("focused and pressed") << true << true;
    });
}

// OK in the graphical style, as the language chooser's buttons: a flat white face inside
// its edges, raised, or sunken while pressed; the focus adds a frame, and never a gradient.
void TestAbout::box_okFlatWhiteInsideItsEdges()
{
    QFETCH(bool, french);
    QFETCH(bool, focused);
    QFETCH(bool, pressed);
    open(french);
    auto* ok = child<QPushButton>("Command1");
    if (!focused)
        QTest::keyClick(box, Qt::Key_Tab); // to the link
    // Confirms the starting state: OK has the focus when the box opens, and one Tab takes it away.
    QCOMPARE(ok->hasFocus(), focused);
    // Shows the pressed look without a click, so Command1_Click() does not run and the box stays
    // open for the picture.
    ok->setDown(pressed);
    const QImage image = ok->grab().toImage();
    ok->setDown(false);

    const QColor white(Qt::white);
    // The helper is told the caption and the state, since caption, edges and focus frame are drawn
    // over the white face.
    const platform::testing::OffFace off =
        platform::testing::PixelsOffTheFace(image, *ok, ok->text(), white, pressed, focused);
    QVERIFY2(off.count == 0, qPrintable(QStringLiteral("%1 pixels of the face are not white, such as %2")
                                            .arg(off.count)
                                            .arg(off.first.name())));

    // The edges, from the corner on: lit at the top left and shaded at the bottom right when
    // raised (the light of a white face is the face's own white), shaded at the top left when
    // pressed.
    const int ring = focused ? 1 : 0;
    const QColor topLeft = image.pixelColor(ring, image.height() / 2);
    const QColor corner = image.pixelColor(ring, ring);
    const int bottomRight = image.pixelColor(image.width() - 1 - ring, image.height() / 2).lightness();
    if (pressed) {
        QVERIFY2(topLeft.lightness() < white.lightness(), qPrintable(topLeft.name()));
        // While pressed, the left edge and the corner share one shade: the shadow runs on around
        // the corner.
        QCOMPARE(corner, topLeft);
    } else {
        QCOMPARE(topLeft, white);
        QCOMPARE(corner, white);
        QVERIFY2(bottomRight < white.lightness(), qPrintable(QString::number(bottomRight)));
    }
    // Lightness goes from 0 to 255, so this asks for a dark frame pixel right in the corner.
    if (focused)
        QVERIFY(image.pixelColor(0, 0).lightness() < 128);
}

void TestAbout::box_focusOnOkThenTabToTheLink()
{
    QFETCH(bool, french);
    open(french);
    auto* ok = child<QPushButton>("Command1");
    auto* link = child<QLabel>("Label3");
    QCOMPARE(QApplication::focusWidget(), ok);
    // In a QDialog, Return presses the default button even while another control has the focus.
    // With both properties off, Return on the link cannot press OK as well.
    QVERIFY(!ok->isDefault());
    QVERIFY(!ok->autoDefault());
    // No other child may take the focus, or Tab would stop there; the message names the one that
    // does.
    for (QWidget* w : box->findChildren<QWidget*>())
        QVERIFY2(w == ok || w == link || w->focusPolicy() == Qt::NoFocus, qPrintable(w->objectName()));
    // Tab goes from OK to the link and back; a click on a label, the link too, leaves the focus.
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), link);
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ok);
    // Shift+Tab. With two stops in the ring, both directions alternate between them.
    QTest::keyClick(box, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), link);
    QTest::keyClick(box, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), ok);
    QTest::mouseClick(child("Label4"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), ok);
    // The click follows the link although the focus stays on OK: MailLink accepts focus by Tab
    // alone.
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), ok);
    // One message, from the click on the link: neither passing over it with Tab nor clicking
    // Label4 sent any.
    QCOMPARE(mail.received.size(), 1);
}

void TestAbout::box_linkDrawsAFocusFrameWhileFocused()
{
    QFETCH(bool, french);
    open(french);
    auto* link = child<QLabel>("Label3");
    // The reference picture, taken while OK still has the focus.
    const QImage unfocused = link->grab().toImage();
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(link->hasFocus());
    const QImage focused = link->grab().toImage();
    // A dotted frame in the link's colour around the address, gone with the focus.
    const QRgb blue = qRgb(0, 0, 255);
    int framed = 0;
    // The address is blue in both pictures, so a pixel counts only if it changed and is blue now;
    // that leaves the frame.
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            framed += focused.pixel(x, y) != unfocused.pixel(x, y) && focused.pixel(x, y) == blue;
    // The top and bottom sides are each about as long as the text, and about half their pixels are
    // dots, which makes roughly one text width. Two thirds of it is asked for, as some dots fall
    // on letters or are cut off at the label's edge: for a text 120 pixels wide, at least 80.
    QVERIFY2(framed >= 2 * QFontMetrics(link->font()).horizontalAdvance(link->text()) / 3, qPrintable(QString::number(framed)));
    QTest::keyClick(box, Qt::Key_Tab);
    // The whole picture must match again, so no dot may remain.
    QCOMPARE(link->grab().toImage(), unfocused);
}

void TestAbout::box_reopeningsReuseTheStylesImages()
{
    // The style caches the images of drawn buttons. Each box must draw from those of the
    // first: otherwise every opening adds its own, and they push everything else out.
    const int savedLimit = QPixmapCache::cacheLimit();
    QPixmapCache::clear();
    QPixmapCache::setCacheLimit(256); // KiB: the images of a few boxes, not of sixty
    QPixmap marker(16, 16);
    marker.fill(Qt::red);
    // Inserted first and not looked up until the end, so it is the least recently used entry and
    // the first to go when the cache overflows. It takes about 1 KiB of the 256.
    const QPixmapCache::Key key = QPixmapCache::insert(marker);
    for (int opening = 0; opening < 60; ++opening) {
        open(opening % 2 == 0);
        // Forces a full paint, and with it whatever images the style caches for the button.
        box->grab();
        // Destroys the box at once, where close() would leave its deletion to the event loop.
        delete box.data();
    }
    const bool kept = QPixmapCache::find(key, &marker);
    // Put back before the check, because a failing QVERIFY2 returns immediately and would leave
    // the small limit to later tests.
    QPixmapCache::setCacheLimit(savedLimit);
    QVERIFY2(kept, "sixty About boxes pushed an older image out of the style's cache");
}

void TestAbout::box_accessibleLink_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<QString>("description");
    QTest::newRow("Form2") << true << QString::fromUtf8("Écrire un message à l'auteur");
    QTest::newRow("Form3") << false << QStringLiteral("Write a message to the author");
}

// A screen reader reads the address and, in the box's language, what it is for; it can
// reach it and follow it.
void TestAbout::box_accessibleLink()
{
    QFETCH(bool, french);
    QFETCH(QString, description);
    open(french);
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(child("Label3"));
    QVERIFY(link);
    // Comes from the accessible object that MailLink's factory creates; an ordinary label would
    // report static text.
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), Module1::AdresseAffichee);
    QCOMPARE(link->text(QAccessible::Description), description);
    QVERIFY(link->state().focusable);
    QVERIFY(link->state().linked);
    QVERIFY(!link->state().focused);
    // indexOfChild() gives -1 for a stranger, so this shows that a screen reader can reach the
    // link from the box.
    QCOMPARE(QAccessible::queryAccessibleInterface(box.data())->indexOfChild(link) >= 0, true);
    QAccessibleActionInterface* actions = link->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Emits the same clicked() signal as the mouse and the keys, so it takes the same path to the
    // mail program, without needing the focus.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(mail.Links(), QStringList{QStringLiteral("mailto:") + Module1::AdresseLien});
    QTest::keyClick(box, Qt::Key_Tab);
    // The state is worked out anew on each call, so the interface obtained before Tab reports the
    // new focus.
    QVERIFY(link->state().focused);
}

void TestAbout::box_captionsFitTheirLabels()
{
    QFETCH(bool, french);
    open(french);
    // These captions must fit on one line; Label2 wraps and is measured separately below.
    for (const char* name : {"Label4", "Label1", "Label3"}) {
        auto* label = child<QLabel>(name);
        VERIFY_CAPTION_FITS(label, label->text());
    }
    auto* ok = child<QPushButton>("Command1");
    VERIFY_CAPTION_FITS(ok, ok->text());

    // The invitation wraps: every line within the width, all lines within the height.
    QVERIFY(WrappedCaptionFits(child<QLabel>("Label2")));
}

void TestAbout::gesture_data()
{
    QTest::addColumn<bool>("french");
    // The object name of the control to click; an empty one stands for the box's own background.
    QTest::addColumn<QString>("target");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<bool>("opens");
    const Qt::KeyboardModifiers shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
    ForEachBox([&](const auto& row, bool) {
        row("right Shift Ctrl") << "Label1" << Qt::RightButton << shiftCtrl << true;
        // Alt changes nothing here, because Label1_MouseDown() tests for Shift and Ctrl and
        // ignores other modifiers.
        row("right Shift Ctrl Alt") << "Label1" << Qt::RightButton << (shiftCtrl | Qt::AltModifier) << true;
        row("right Shift") << "Label1" << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        row("right Ctrl") << "Label1" << Qt::RightButton << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        row("right Ctrl Alt") << "Label1" << Qt::RightButton
                              << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << false;
        row("right alone") << "Label1" << Qt::RightButton << Qt::KeyboardModifiers() << false;
        row("left Shift Ctrl") << "Label1" << Qt::LeftButton << shiftCtrl << false;
        row("middle Shift Ctrl") << "Label1" << Qt::MiddleButton << shiftCtrl << false;
        // From here on the gesture is right but the place is wrong: the event filter sits on
        // Label1 alone.
        row("on Label2") << "Label2" << Qt::RightButton << shiftCtrl << false;
        row("on Label4") << "Label4" << Qt::RightButton << shiftCtrl << false;
        row("on Label3") << "Label3" << Qt::RightButton << shiftCtrl << false;
        row("on the button") << "Command1" << Qt::RightButton << shiftCtrl << false;
        row("on the background") << "" << Qt::RightButton << shiftCtrl << false;
    });
}

void TestAbout::gesture()
{
    QFETCH(bool, french);
    QFETCH(QString, target);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(bool, opens);
    open(french);
    QWidget* widget = target.isEmpty() ? box.data() : child(qPrintable(target));
    // The middle of the box will not do for the background: at 2340, 1545 twips it lies on Label2,
    // which covers 600 to 3975 across and 1200 to 1815 down.
    const QPoint at = target.isEmpty() ? QPoint(3, 3) : widget->rect().center();
    // 45 twips are 3 pixels at 96 dpi, the point used above: no control may lie there, or the
    // background row would click that control.
    QVERIFY(box->childAt(widgets::TwipsToPixels(45), widgets::TwipsToPixels(45)) == nullptr);

    bool sawGreeting = false;
    // Set up before the click, because the press runs the greeting's exec() and mouseClick() does
    // not return until the callback has closed it.
    ModalPoller greeting(ModalPoller::Named(QStringLiteral("Form5")), [&](QWidget* w) {
        sawGreeting = qobject_cast<Form5*>(w) != nullptr;
        w->close();
    });
    QTest::mouseClick(widget, button, keys, at);
    QCOMPARE(sawGreeting, opens);
    QVERIFY(!greeting.TimedOut());
    // Carries out any deletion still waiting for the event loop, so a Form5 found below has really
    // outlived its closing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!box.isNull());
    QVERIFY(box->isVisible());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<Form5*>(w), "the greeting outlived its closing");
    // Matters most for the Label3 row: a right click on the link must not follow it.
    QVERIFY(mail.received.isEmpty());
}

void TestAbout::gesture_opensTheGreetingOverTheModalBoxAgainAndAgain()
{
    box = new AboutBox(Module1::TextesEN.about);
    int greetings = 0;
    bool blockedBox = false;
    bool backToBox = false;
    bool closed = false;
    // Runs inside the exec() call further down, so the box is modal here as it is for a user, and
    // the greeting opens as a second modal window above it.
    ModalPoller onBox(ModalPoller::Named(QStringLiteral("Form3")), [&](QWidget* about) {
        for (int i = 0; i < 2; ++i) {
            // A new poller for each turn, set up before the click that blocks. The second turn
            // shows that closing one greeting leaves the gesture working.
            ModalPoller onGreeting(ModalPoller::Named(QStringLiteral("Form5")), [&](QWidget* greeting) {
                ++greetings;
                // The greeting holds the input while the box stays visible behind it.
                blockedBox = QApplication::activeModalWidget() == greeting && about->isVisible();
                greeting->close();
            });
            QTest::mouseClick(about->findChild<QWidget*>(QStringLiteral("Label1")), Qt::RightButton,
                              Qt::ShiftModifier | Qt::ControlModifier);
        }
        // Asked before OK is clicked, since afterwards the box is no longer modal.
        backToBox = QApplication::activeModalWidget() == about;
        QTest::mouseClick(about->findChild<QWidget*>(QStringLiteral("Command1")), Qt::LeftButton);
        closed = true;
    });
    box->exec();
    QVERIFY(onBox.Seen());
    QVERIFY(closed);
    QCOMPARE(greetings, 2);
    QVERIFY(blockedBox);
    QVERIFY(backToBox);
    QVERIFY(box.isNull());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestAbout::mail_handsTheLinkToTheMailProgram()
{
    QFETCH(bool, french);
    open(french);
    // A pointer left over by anything before must not outlive the click.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Two overrides on purpose: a single restore would leave one behind, and Label3_Click() has to
    // remove them all.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QTest::mouseClick(child("Label3"), Qt::LeftButton);
    QCOMPARE(mail.Links(), QStringList{QStringLiteral("mailto:") + Module1::AdresseLien});
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(box->isVisible());

    // The link works again after the first use, and the box has not closed in between.
    QTest::mouseClick(child("Label3"), Qt::LeftButton);
    QCOMPARE(mail.received.size(), 2);
}

void TestAbout::mail_addressesAreIndependent()
{
    QVERIFY(Module1::AdresseAffichee.endsWith(QLatin1String("@example.org"), Qt::CaseInsensitive));
    QVERIFY(Module1::AdresseLien.endsWith(QLatin1String("@example.org")));
    const QString link = Module1::AdresseLien;

    // Changed before the box opens, because the constructor copies the address into the label.
    Module1::AdresseAffichee = QStringLiteral("shown.elsewhere@example.net");
    open(true);
    QCOMPARE(child<QLabel>("Label3")->text(), QStringLiteral("shown.elsewhere@example.net"));
    QTest::mouseClick(child("Label3"), Qt::LeftButton);
    // The link still carries the other address, so what is shown does not decide where the message
    // goes.
    QCOMPARE(mail.Links(), QStringList{QStringLiteral("mailto:") + link});
    // One box at a time: open() overwrites the pointer, and the old box would be lost to
    // cleanup().
    delete box.data();

    Module1::AdresseAffichee = savedShown;
    Module1::AdresseLien = QStringLiteral("other.mailbox@example.com");
    open(false);
    QCOMPARE(child<QLabel>("Label3")->text(), savedShown);
    QTest::mouseClick(child("Label3"), Qt::LeftButton);
    // The recorder keeps the links of the whole test, and the first box has already added one, so
    // the last is compared.
    QCOMPARE(mail.Links().last(), QStringLiteral("mailto:other.mailbox@example.com"));
}

void TestAbout::mail_onlyALeftClickOnTheAddressSends()
{
    open(true);
    QWidget* address = child("Label3");
    QTest::mouseClick(address, Qt::RightButton);
    QTest::mouseClick(address, Qt::MiddleButton);
    // Pressed on the address, released away from it: no click.
    QTest::mousePress(address, Qt::LeftButton, {}, address->rect().center());
    // 20 pixels beyond the right edge. MailLink still receives the release, finds it outside its
    // rectangle and forgets the press.
    QTest::mouseRelease(address, Qt::LeftButton, {}, QPoint(address->width() + 20, address->height() / 2));
    QTest::mouseClick(child("Label1"), Qt::LeftButton);
    QVERIFY(mail.received.isEmpty());
    // The whole label is the link, not just its letters: a point near the corner counts.
    QTest::mouseClick(address, Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(mail.received.size(), 1);
}

void TestAbout::mail_withoutMailProgram_showsNothingAndKeepsTheBox()
{
    // The headless desktop has no program for the link: the hand-over fails.
    MailProgram::Uninstall();
    open(false);
    // Taken with the box already open, so any difference later is a window that the failed
    // hand-over brought up.
    const QWidgetList before = QApplication::topLevelWidgets();
    // Announces the expected warning. The test also fails if no such message comes, so this proves
    // that the hand-over was tried.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("mailto:")));
    QTest::mouseClick(child("Label3"), Qt::LeftButton);
    // Gives a message box that opens late the time to appear.
    QTest::qWait(50);
    QCOMPARE(QApplication::topLevelWidgets(), before);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(box->isVisible());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void TestAbout::mail_keysOnTheLink_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("repeats"); // presses the key repeats while held down
    QTest::addColumn<int>("sent");
    ForEachBox([](const auto& row, bool) {
        row("Return") << int(Qt::Key_Return) << 0 << 0 << 1;
        // A keypad key arrives with its own modifier, which must not be taken for a shortcut such
        // as Ctrl+Return.
        row("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 0 << 1;
        row("Space") << int(Qt::Key_Space) << 0 << 0 << 1;
        // One press and three repeats, yet a single message: MailLink accepts the repeats but does
        // not emit for them.
        row("Return held down") << int(Qt::Key_Return) << 0 << 3 << 1;
        row("Escape") << int(Qt::Key_Escape) << 0 << 0 << 0;
        row("O") << int(Qt::Key_O) << 0 << 0 << 0;
        row("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0 << 0;
    });
}

// From the keyboard as by a click: the link is followed and the box stays open.
void TestAbout::mail_keysOnTheLink()
{
    QFETCH(bool, french);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, repeats);
    QFETCH(int, sent);
    box = NewBox(french);
    bool stillOpen = false;
    ModalPoller onBox(ModalPoller::Named(box->objectName()), [&](QWidget* about) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The keys are sent only if Tab really reached the link. Otherwise nothing is sent, and
        // the rows that expect a message fail on the count.
        if (QWidget* link = QApplication::focusWidget(); link == about->findChild<QWidget*>(QStringLiteral("Label3"))) {
            QTest::keyPress(link, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            // The last argument marks the event as an automatic repeat, which a plain keyPress()
            // does not.
            for (int i = 0; i < repeats; ++i)
                QTest::simulateEvent(link, true, key, Qt::KeyboardModifiers(modifiers), QString(), true);
            QTest::keyRelease(link, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
        // Lets a closing that was merely queued take effect before the box is asked whether it is
        // still visible.
        QCoreApplication::processEvents();
        stillOpen = about->isVisible();
        // Ends the exec() below, which would otherwise not return.
        about->close();
    });
    box->exec();
    QVERIFY(onBox.Seen());
    QVERIFY(stillOpen);
    QCOMPARE(mail.received.size(), sent);
}

void TestAbout::keys_closeTheBoxOnlyThroughItsButton_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    ForEachBox([](const auto& row, bool) {
        row("Escape") << int(Qt::Key_Escape) << false;
        // The box opens with the focus on OK, so these keys press the button that has the focus,
        // not a default button.
        row("Enter on OK") << int(Qt::Key_Return) << true;
        row("keypad Enter on OK") << int(Qt::Key_Enter) << true;
        row("Space on OK") << int(Qt::Key_Space) << true;
        row("O") << int(Qt::Key_O) << false;
    });
}

void TestAbout::keys_closeTheBoxOnlyThroughItsButton()
{
    QFETCH(bool, french);
    QFETCH(int, key);
    QFETCH(bool, closes);
    box = NewBox(french);
    bool stillOpen = false;
    ModalPoller onBox(ModalPoller::Named(box->objectName()), [&](QWidget* about) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCoreApplication::processEvents();
        // `about` can still be asked after the key has closed it: QDialog::exec() destroys the
        // dialog only once its loop has ended.
        stillOpen = about->isVisible();
        if (stillOpen)
            about->close();
    });
    box->exec();
    // Checked first, because `stillOpen` starts as false and would pass for a closed box if the
    // callback had never run.
    QVERIFY(onBox.Seen());
    QCOMPARE(stillOpen, !closes);
    QVERIFY(box.isNull());
}

void TestAbout::close_okAndCloseBoxDestroyTheBox_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<bool>("byOk");
    ForEachBox([](const auto& row, bool) {
        row("OK") << true;
        row("close box") << false;
    });
}

void TestAbout::close_okAndCloseBoxDestroyTheBox()
{
    QFETCH(bool, french);
    QFETCH(bool, byOk);
    box = NewBox(french);
    // Watches a child as well, to show that the controls are destroyed together with the box.
    QPointer<QWidget> ok = box->findChild<QWidget*>(QStringLiteral("Command1"));
    ModalPoller onBox(ModalPoller::Named(box->objectName()), [&](QWidget* about) {
        if (byOk)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            about->close();
    });
    box->exec();
    QVERIFY(onBox.Seen());
    QVERIFY(box.isNull());
    QVERIFY(ok.isNull());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestAbout::greeting_layout()
{
    QPointer<Form5> greeting = new Form5;
    // Frees the greeting if a check below fails and returns early.
    std::unique_ptr<QWidget> owner(greeting.data());
    greeting->show();
    QVERIFY(QTest::qWaitForWindowExposed(greeting));
    QCOMPARE(greeting->windowTitle(), QStringLiteral("Secret!"));
    QCOMPARE(platform::testing::GeometryInTwips(greeting), QRect(7530, 6915, 3375, 510));
    QCOMPARE(greeting->minimumSize(), greeting->maximumSize());
    QVERIFY(greeting->parentWidget() == nullptr);
    QCOMPARE(greeting->windowType(), Qt::Dialog);
    QVERIFY(greeting->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(greeting->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // QIcon has no comparison of its own, so the icons are compared as the pictures they give at
    // three sizes.
    const QIcon icon = greeting->windowIcon();
    for (int size : {16, 32, 48})
        QCOMPARE(icon.pixmap(size).toImage(), Module1::ProgramIcon().pixmap(size).toImage());

    const QList<QWidget*> controls = greeting->findChildren<QWidget*>();
    // The label is all there is: no button, and so nothing for Enter or Space to press.
    QCOMPARE(controls.size(), 1);
    auto* label = greeting->findChild<QLabel*>(QStringLiteral("Label1"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Bonjour à Pelio! Quand tu veux ta tôle à Warcraft :))"));
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(platform::testing::GeometryInTwips(label), QRect(0, 0, 3375, 495));
    QCOMPARE(int(label->alignment()), int(Qt::AlignLeft | Qt::AlignTop));
    QCOMPARE(label->font(), widgets::DefaultWindowFont());
    QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(label->autoFillBackground());
    QVERIFY(label->wordWrap());
    QVERIFY(WrappedCaptionFits(label));
    // From here the greeting destroys itself on closing, so the second owner must let go first or
    // it would be deleted twice.
    owner.release();
    greeting->close();
    // Shown with show(), not exec(), so its deletion is only posted by close() and has to be
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(greeting.isNull());
}

void TestAbout::greeting_keysDoNotCloseIt()
{
    QPointer<Form5> greeting = new Form5;
    bool stillOpen = false;
    ModalPoller onGreeting(ModalPoller::Named(QStringLiteral("Form5")), [&](QWidget* w) {
        // Sent to the window itself, as the greeting has no control that takes the focus. The loop
        // ends with the window expected open after all four keys.
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            QTest::keyClick(w, key);
        QCoreApplication::processEvents();
        stillOpen = w->isVisible();
        w->close();
    });
    greeting->exec();
    QVERIFY(onGreeting.Seen());
    QVERIFY(stillOpen);
    QVERIFY(greeting.isNull());
}

// Supplies main() with a QApplication, which widgets need. The .moc included after it is required
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
