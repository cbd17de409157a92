/*
 * Drives the language chooser with simulated keys and clicks, then checks the window it opens and
 * the bytes it leaves in lang.dat. Around each test row init() points the application path at a
 * fresh temporary folder and zeroes the global LangueActive, and cleanup() deletes the windows
 * before it removes that folder. A test prepares lang.dat, calls start() to show a chooser held in
 * m_langue, acts on it through child(), and mostly ends with mainWindowOnlyIn(), which compares
 * the main window, its menu and LangueActive with the language expected. The order matters: what
 * the chooser must find goes in before start(), while write failures are set up between start()
 * and the click.
 */
#include "catalogue/Module1.h"
#include "platform/files/App.h"
#include "platform/RuntimeError.h"
#include "widgets/Twips.h"
#include "platform/testing/ButtonFace.h"
#include "platform/testing/CaptionFit.h"
#include "platform/testing/Child.h"
#include "platform/testing/Unprivileged.h"
#include "platform/testing/FullDisk.h"
#include "platform/testing/InterposedCalls.h"
#include "startup/Langue.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/GeometryInTwips.h"
#include "platform/testing/TopLevels.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>

using Module1::LangueActive;
using platform::App;

using platform::testing::Bytes;
using platform::testing::Entries;
using platform::testing::Missing;
using platform::testing::Put;
using platform::testing::TopLevels;

namespace {

// The bytes of lang.dat while no language is remembered. The first place is for the sign, a space
// or a minus, so 2 is stored as " 2 " and -1 as "-1 ", each with a trailing space and CR LF.
const QByteArray Zero(" 0 \r\n");

// Callers that cannot yet know whether a main window exists test the result for null; the others
// call this after mainWindowOnlyIn() has held.
QMainWindow* TheForm1()
{
    return platform::testing::TheOnly<QMainWindow>("Form1");
}

// An object given to deleteLater() normally goes when control returns to the event loop. The tests
// run on without returning there, so the pending deletions are sent by hand, for every receiver,
// before a guarded pointer is checked for null.
void DeleteLater()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every event by which a window gets on screen or is drawn.
class DrawSpy : public QObject {
public:
    // The filter sits on the application, not on the target, because the native window and the
    // child widgets get events of their own. Create the spy before show(), or early events are
    // missed.
    explicit DrawSpy(QObject* target) : m_target(target) { qApp->installEventFilter(this); }
    ~DrawSpy() override { qApp->removeEventFilter(this); }
    // One entry for each event seen, as the numeric event type and the object's name: a Show
    // event, type 17, on Label1 reads "17 on Label1". The test prints the list when it is not
    // empty.
    QStringList events;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Matches the target, its native window and its direct child widgets; deeper descendants
        // are not matched. The cast requires the target to be a widget. Without a native window
        // windowHandle() is null and matches nothing, since the watched object is never null.
        const bool ours = watched == m_target
                          || (m_target && static_cast<QWidget*>(m_target.data())->windowHandle() == watched)
                          || (m_target && watched->parent() == m_target && watched->isWidgetType());
        if (ours) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::ShowToParent:
            case QEvent::Paint:
            case QEvent::Expose:
            case QEvent::UpdateRequest:
            case QEvent::WinIdChange:
                events << QStringLiteral("%1 on %2").arg(int(event->type())).arg(watched->objectName());
                break;
            default:
                break;
            }
        }
        // Returning false passes the event on, so spying does not change what the chooser does.
        return false;
    }

private:
    // Guarded because the chooser is deleted while the spy is still installed; from then on the
    // null checks in eventFilter() make it match nothing.
    QPointer<QObject> m_target;
};

} // namespace

// Qt Test runs each private slot as a test, once for each row of the slot with the same name and
// the suffix _data, with init() before and cleanup() after each row. A new test therefore belongs
// under the private slots and its helpers under plain private.
class TestLangue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void layout_window();
    void layout_controlsInTwips_data();
    void layout_controlsInTwips();
    void layout_captionsColoursAndLook();
    void layout_captionsFitTheirControls();
    void layout_buttonsFlatLightBlueInsideTheirEdges_data();
    void layout_buttonsFlatLightBlueInsideTheirEdges();
    void keyboard_tabOrderAndFocus();
    void keyboard_accessKeys_data();
    void keyboard_accessKeys();
    void keyboard_focusedButton_data();
    void keyboard_focusedButton();

    void firstStart_asksWithTheBoxUnchecked();
    void choose_data();
    void choose();
    void captionLabels_doNotToggleTheBox();
    void closeBox_endsWithoutMainWindow();
    void run_endsWhenTheLastWindowCloses_data();
    void run_endsWhenTheLastWindowCloses();
    void remembered_opensForm1WithoutDrawingTheChooser_data();
    void remembered_opensForm1WithoutDrawingTheChooser();
    void menuSwitch_leavesTheFileUnchanged();

    void unusableFile_asksAndKeepsTheBytes_data();
    void unusableFile_asksAndKeepsTheBytes();
    void writeFails_opensForm1AndWarns_data();
    void writeFails_opensForm1AndWarns();
    void warning_whollyInTheChosenLanguage_data();
    void warning_whollyInTheChosenLanguage();

    void accessible_boxAndPictureNamed();
    void accessible_aDialogWithoutItsRules();
    void picture_drawsAFocusIndicatorWhileFocused();
    void fullDisk_rememberingWarnsAndKeepsTheFile();

private:
    // Built from m_dir on each call, so it is usable only between init() and cleanup(). The
    // full-disk test moves the application path elsewhere and builds its own file name.
    QString langDat() const { return m_dir->filePath(QStringLiteral("lang.dat")); }
    QPointer<Langue> start();
    // Searches whichever chooser m_langue holds now, so fetch controls again after another start()
    // and do not call this once the chooser is gone.
    template <typename T>
    T* child(const char* name)
    {
        return platform::testing::Child<T>(m_langue.data(), name);
    }
    // Form1 is the one window left, open in the given language, and the chooser is gone.
    bool mainWindowOnlyIn(qint16 langue);
    void writeFailure(bool permissions);

    // Owns the folder: resetting it deletes the folder and what it holds.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Guards without owning. It turns null by itself when the chooser is destroyed, which is how
    // the tests see that the chooser has gone.
    QPointer<Langue> m_langue;
};

void TestLangue::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failed check in init() makes Qt Test skip the test function, so no test runs without its
    // folder.
    QVERIFY(m_dir->isValid());
    App::SetPathForTesting(m_dir->path());
    // LangueActive is global to the process, so a language chosen in one row would otherwise still
    // be set in the next.
    LangueActive = 0;
}

void TestLangue::cleanup()
{
    // Windows left by a failed or unfinished row go first, while the application path still points
    // at an existing folder.
    platform::testing::DeleteTopLevels({"Form1", "Langue"});
    App::SetPathForTesting(QString());
    // Some rows take the write permission from the folder. It has to be given back before reset(),
    // because deleting lang.dat needs write access to the folder that holds it.
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_dir.reset();
}

QPointer<Langue> TestLangue::start()
{
    // The chooser has no parent and is not deleted here: it goes after a choice or a close, or
    // else in cleanup(). With a remembered language it is never visible, and the object lasts only
    // until its deferred deletion is carried out.
    m_langue = new Langue;
    m_langue->show();
    return m_langue;
}

// Returns false instead of failing the test, so that callers can poll it with QTRY_VERIFY where a
// click arrives late.
bool TestLangue::mainWindowOnlyIn(qint16 langue)
{
    // The chooser's deletion is deferred, so without this step m_langue would still be set just
    // after a click and the next check would fail.
    DeleteLater();
    QMainWindow* form = TheForm1();
    if (!m_langue.isNull() || !TopLevels("Langue").isEmpty() || !form || !form->isVisible())
        return false;
    // The French menu entry must be checked for 1 and for no other value. With 7 both sides of the
    // comparison below are false, so they agree and the window counts as not French.
    const bool french = form->findChild<QAction*>(QStringLiteral("mnufrancais"))->isChecked();
    return LangueActive == langue && french == (langue == 1);
}

void TestLangue::layout_window()
{
    start();
    QVERIFY(m_langue->isVisible());
    QCOMPARE(m_langue->windowTitle(), QStringLiteral("Welcome to Quillmark v0.1"));
    // Fifteen twips make a pixel: 6240 / 15 = 416, 3810 / 15 = 254, 5040 / 15 = 336 and 2955 / 15
    // = 197. The comparison is with geometry(), which leaves out the window frame.
    QCOMPARE(m_langue->geometry(), QRect(416, 254, 336, 197)); // 6240, 3810, 5040 x 2955 twips
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(m_langue->minimumSize(), m_langue->maximumSize());
    const Qt::WindowFlags flags = m_langue->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!m_langue->windowIcon().isNull());
    for (int size : {16, 32, 48})
        QVERIFY(m_langue->windowIcon().availableSizes().contains(QSize(size, size)));
    QCOMPARE(m_langue->palette().color(QPalette::Window), QColor(Qt::white));
    // Without automatic filling the white of the palette need not be painted behind the controls,
    // so the colour alone would not prove a white window.
    QVERIFY(m_langue->autoFillBackground());
}

void TestLangue::layout_controlsInTwips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("Command1") << "Command1" << QRect(960, 480, 3015, 615);
    QTest::newRow("Command2") << "Command2" << QRect(960, 1320, 3015, 615);
    QTest::newRow("Check1") << "Check1" << QRect(840, 2400, 255, 255);
    QTest::newRow("Label1") << "Label1" << QRect(1200, 2400, 3375, 255);
    QTest::newRow("Label2") << "Label2" << QRect(1200, 2640, 2895, 255);
    QTest::newRow("Label3") << "Label3" << QRect(1440, 120, 2175, 255);
    QTest::newRow("Picture1") << "Picture1" << QRect(120, 2520, 255, 255);
    // 5040 twips is the full width of the window, and 15 twips is a line one pixel thick.
    QTest::newRow("Line1 across the width") << "Line1" << QRect(0, 2280, 5040, 15);
    // 2280 + 720 = 3000 twips, which is 45 twips or 3 pixels below the window's 2955. The line
    // keeps its full length and the window clips the rest.
    QTest::newRow("Line2 past the bottom") << "Line2" << QRect(600, 2280, 15, 720);
}

// Compares in twips after rounding to whole pixels. The rows are all multiples of 15, so the
// rounding leaves them as they are; a value of 1000 would become 66 pixels, and 990 twips would be
// expected.
void TestLangue::layout_controlsInTwips()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    start();
    QWidget* w = child<QWidget>(name.toLatin1().constData());
    // Twips round down to whole pixels, 15 to a pixel.
    const QRect expected(twips.x() / 15 * 15, twips.y() / 15 * 15, twips.width() / 15 * 15,
                         twips.height() / 15 * 15);
    const QRect actual = platform::testing::GeometryInTwips(w);
    QCOMPARE(actual, expected);
    // isVisible() also needs the parent to be shown, which start() has done. It does not say that
    // the control lies inside the window, so Line2 passes though it runs past the bottom.
    QVERIFY(w->isVisible());
}

void TestLangue::layout_captionsColoursAndLook()
{
    start();
    const QColor lightBlue(192, 192, 255);
    for (const char* name : {"Command1", "Command2"}) {
        auto* button = child<QPushButton>(name);
        QCOMPARE(button->palette().color(QPalette::Button), lightBlue);
        QVERIFY(!button->isFlat());
    }
    // The ampersand is not shown as a character: it makes F, and E on the other button, the access
    // key that keyboard_accessKeys() presses with Alt.
    QCOMPARE(child<QPushButton>("Command1")->text(), QStringLiteral("&Francais"));
    QCOMPARE(child<QPushButton>("Command2")->text(), QStringLiteral("&English"));

    auto* box = child<QCheckBox>("Check1");
    // The box carries no caption of its own. Its words stand in Label1 and Label2, which is why
    // clicks on them and its accessible name have tests of their own.
    QVERIFY(box->text().isEmpty());
    QVERIFY(!box->isChecked());
    QCOMPARE(box->palette().color(QPalette::Window), QColor(Qt::white));

    const QList<QPair<const char*, QString>> labels{
        {"Label1", "Se souvenir de la langue la prochaine fois/"},
        {"Label2", "Remember language next time"},
        {"Label3", "-- Program made by Dorvan --"}};
    for (const auto& [name, caption] : labels) {
        auto* label = child<QLabel>(name);
        QCOMPARE(label->text(), caption);
        // Plain text keeps Qt from guessing at rich text and reading markup into a caption.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(label->frameShape(), QFrame::NoFrame);
        QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
        // The labels must use the chooser's font; one set on a single label would make it differ
        // and could upset its fit.
        QCOMPARE(label->font(), m_langue->font());
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }

    auto* picture = child<QLabel>("Picture1");
    QVERIFY(!picture->pixmap().isNull());
    QCOMPARE(picture->frameShape(), QFrame::NoFrame);
    QCOMPARE(picture->palette().color(QPalette::Window), QColor(Qt::white));

    for (const char* name : {"Line1", "Line2"}) {
        auto* line = child<QFrame>(name);
        // A plain frame is drawn in the WindowText colour, so the shadow, the width and the colour
        // together make a black line one pixel thick. A raised or sunken frame would use lighter
        // and darker shades instead.
        QCOMPARE(line->frameShadow(), QFrame::Plain);
        QCOMPARE(line->lineWidth(), 1);
        QCOMPARE(line->palette().color(QPalette::WindowText), QColor(Qt::black));
    }
    QCOMPARE(child<QFrame>("Line1")->frameShape(), QFrame::HLine);
    QCOMPARE(child<QFrame>("Line2")->frameShape(), QFrame::VLine);
}

// The captions are given as the user sees them, so the buttons appear without the ampersand, which
// takes no room of its own.
void TestLangue::layout_captionsFitTheirControls()
{
    start();
    const QList<QPair<const char*, QString>> captions{
        {"Command1", "Francais"}, {"Command2", "English"},
        {"Label1", "Se souvenir de la langue la prochaine fois/"},
        {"Label2", "Remember language next time"},
        {"Label3", "-- Program made by Dorvan --"}};
    for (const auto& [name, caption] : captions)
        VERIFY_CAPTION_FITS(child<QWidget>(name), caption);
}

void TestLangue::layout_buttonsFlatLightBlueInsideTheirEdges_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    // An expectation, not a setup: Command1 has the focus when the chooser opens, so its rows say
    // true and those of Command2 say false.
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("pressed");
    QTest::newRow("Francais, focused") << "Command1" << "Francais" << true << false;
    QTest::newRow("English, normal") << "Command2" << "English" << false << false;
    QTest::newRow("English, pressed") << "Command2" << "English" << false << true;
    QTest::newRow("Francais, focused and pressed") << "Command1" << "Francais" << true << true;
}

// Graphical-style buttons: a flat face of the background colour inside their edges,
// raised, or sunken while pressed; the focus adds a frame, and never a gradient.
void TestLangue::layout_buttonsFlatLightBlueInsideTheirEdges()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(bool, focused);
    QFETCH(bool, pressed);
    start();
    // A widget has the focus only while its window is active, so hasFocus() below would be false
    // without this step and the wait.
    m_langue->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_langue));
    auto* face = child<QPushButton>(qPrintable(button));
    QCOMPARE(face->hasFocus(), focused);
    // setDown() changes the drawing without emitting clicked(), so the pressed look can be grabbed
    // without choosing a language and losing the chooser.
    face->setDown(pressed);
    const QImage image = face->grab().toImage();
    face->setDown(false);

    const QColor lightBlue(192, 192, 255);
    // The caption, the pressed state and the focus are passed along because each of them accounts
    // for pixels that rightly differ from the face colour. The rest must match exactly, so a
    // gradient is caught even when it is slight.
    const platform::testing::OffFace off =
        platform::testing::PixelsOffTheFace(image, *face, caption, lightBlue, pressed, focused);
    QVERIFY2(off.count == 0, qPrintable(QStringLiteral("%1 pixels of the face are not 192,192,255, such as %2")
                                            .arg(off.count)
                                            .arg(off.first.name())));

    // The edges: lit at the top left and shaded at the bottom right when raised, shaded at
    // the top left when pressed.
    const int ring = focused ? 1 : 0;
    // With the focus, the outermost pixel belongs to the focus frame, so both samples move in by
    // one: on a face 201 pixels wide the right edge is read at x = 199 instead of 200. Half the
    // height keeps clear of the corners.
    const int topLeft = image.pixelColor(ring, image.height() / 2).lightness();
    const int bottomRight = image.pixelColor(image.width() - 1 - ring, image.height() / 2).lightness();
    if (pressed) {
        // Lightness runs from 0 to 255 and the face colour lies near 224. An edge therefore counts
        // as lit or shaded merely by being above or below the face, whatever the exact shade.
        QVERIFY2(topLeft < lightBlue.lightness(), qPrintable(QString::number(topLeft)));
    } else {
        QVERIFY2(topLeft > lightBlue.lightness(), qPrintable(QString::number(topLeft)));
        QVERIFY2(bottomRight < lightBlue.lightness(), qPrintable(QString::number(bottomRight)));
    }
    // The focus frame must be dark right at the corner, below half lightness; a raised edge there
    // would be lighter than the face.
    if (focused)
        QVERIFY(image.pixelColor(0, 0).lightness() < 128);
}

void TestLangue::keyboard_tabOrderAndFocus()
{
    start();
    QApplication::setActiveWindow(m_langue);
    QVERIFY(QTest::qWaitForWindowActive(m_langue));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("Command1"));
    // A full circle: four presses of Tab from Command1 lead back to it. Picture1 takes part
    // although it is a label, while the caption labels and the lines are passed over.
    const QStringList order{"Command2", "Check1", "Picture1", "Command1"};
    for (const QString& next : order) {
        // The key goes to whichever widget has the focus now, so each step starts where the last
        // one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
}

void TestLangue::keyboard_accessKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("langue");
    QTest::newRow("Alt+F French") << int(Qt::Key_F) << 1;
    QTest::newRow("Alt+E English") << int(Qt::Key_E) << 2;
}

void TestLangue::keyboard_accessKeys()
{
    QFETCH(int, key);
    QFETCH(int, langue);
    start();
    QApplication::setActiveWindow(m_langue);
    QVERIFY(QTest::qWaitForWindowActive(m_langue));
    // Space on the focused box ticks it, as the mouse does.
    child<QCheckBox>("Check1")->setFocus();
    // The ticked box is what makes the check at the end expect the language in the file instead of
    // zero.
    QTest::keyClick(child<QCheckBox>("Check1"), Qt::Key_Space);
    // Sent to the window and not to a button, so the key has to find its button through the access
    // key.
    QTest::keyClick(m_langue, Qt::Key(key), Qt::AltModifier);
    // A button pressed by its access key shows itself pressed a moment, then clicks.
    QTRY_VERIFY(mainWindowOnlyIn(qint16(langue)));
    // With langue 2 this expects " 2 \r\n", the same form that is read back at the next start.
    QCOMPARE(Bytes(langDat()), QStringLiteral(" %1 \r\n").arg(langue).toLatin1());
}

void TestLangue::keyboard_focusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("langue");
    QTest::newRow("Space on Francais") << "Command1" << int(Qt::Key_Space) << 1;
    QTest::newRow("Return on English") << "Command2" << int(Qt::Key_Return) << 2;
    // Qt tells the two Enter keys apart: Key_Return is the main one and Key_Enter the one on the
    // keypad, so each needs a row.
    QTest::newRow("keypad Enter on Francais") << "Command1" << int(Qt::Key_Enter) << 1;
}

void TestLangue::keyboard_focusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, langue);
    start();
    QApplication::setActiveWindow(m_langue);
    QVERIFY(QTest::qWaitForWindowActive(m_langue));
    QWidget* focused = child<QPushButton>(button.toLatin1().constData());
    focused->setFocus();
    QCOMPARE(QApplication::focusWidget(), focused);
    QTest::keyClick(focused, Qt::Key(key));
    // Polled, because the choice need not be complete when keyClick() returns.
    QTRY_VERIFY(mainWindowOnlyIn(qint16(langue)));
    // The box was never ticked, so the choice holds for this run only and the file still says
    // zero.
    QCOMPARE(Bytes(langDat()), Zero);
}

void TestLangue::firstStart_asksWithTheBoxUnchecked()
{
    start();
    QVERIFY(m_langue->isVisible());
    QVERIFY(!child<QCheckBox>("Check1")->isChecked());
    // Nothing put a file there: showing the chooser with no lang.dat already creates one that says
    // zero, before the user has answered.
    QCOMPARE(Bytes(langDat()), Zero);
    QCOMPARE(int(LangueActive), 0);
    QVERIFY(TopLevels("Form1").isEmpty());
}

void TestLangue::choose_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("ticks"); // mouse clicks on the box before the button
    QTest::addColumn<int>("langue");
    QTest::addColumn<QByteArray>("file");
    // Whether a second start shows the chooser again, which follows from the file: zero asks, a
    // remembered number does not.
    QTest::addColumn<bool>("nextStartAsks");
    QTest::newRow("Francais, box unchecked") << "Command1" << 0 << 1 << Zero << true;
    QTest::newRow("English, box unchecked") << "Command2" << 0 << 2 << Zero << true;
    QTest::newRow("box ticked, Francais") << "Command1" << 1 << 1 << QByteArray(" 1 \r\n") << false;
    QTest::newRow("box ticked, English") << "Command2" << 1 << 2 << QByteArray(" 2 \r\n") << false;
    // Two clicks cancel out, so the state of the box at the moment of choosing counts, not the
    // fact that it was once ticked.
    QTest::newRow("box ticked and unticked, English") << "Command2" << 2 << 2 << Zero << true;
    QTest::newRow("box ticked thrice, Francais") << "Command1" << 3 << 1 << QByteArray(" 1 \r\n") << false;
}

void TestLangue::choose()
{
    QFETCH(QString, button);
    QFETCH(int, ticks);
    QFETCH(int, langue);
    QFETCH(QByteArray, file);
    QFETCH(bool, nextStartAsks);
    start();
    // Mouse clicks are sent to a window that is really on screen, so the test waits for that
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(m_langue));
    auto* box = child<QCheckBox>("Check1");
    for (int i = 0; i < ticks; ++i)
        QTest::mouseClick(box, Qt::LeftButton);
    // An odd number of clicks leaves the box ticked: 3 % 2 is 1, 2 % 2 is 0.
    QCOMPARE(box->isChecked(), ticks % 2 == 1);
    QTest::mouseClick(child<QPushButton>(button.toLatin1().constData()), Qt::LeftButton);
    QVERIFY(mainWindowOnlyIn(qint16(langue)));
    QCOMPARE(Bytes(langDat()), file);
    // lang.dat must be the only entry, so a temporary file left behind by the writing fails the
    // test.
    QCOMPARE(Entries(m_dir->path()), QStringList{"lang.dat"});

    // The next start of the program.
    delete TheForm1();
    // Stands in for a new process: with the variable back at zero, the language found after
    // start() can only have come from the file.
    LangueActive = 0;
    start();
    // Looks at visibility and not just at the pointer, because a chooser that steps aside still
    // exists until its deferred deletion is carried out.
    QCOMPARE(m_langue && m_langue->isVisible(), nextStartAsks);
    if (!nextStartAsks)
        QVERIFY(mainWindowOnlyIn(qint16(langue)));
}

void TestLangue::captionLabels_doNotToggleTheBox()
{
    start();
    QVERIFY(QTest::qWaitForWindowExposed(m_langue));
    auto* box = child<QCheckBox>("Check1");
    // Both states are tried, since a label that only ticked or only cleared the box would pass
    // with one of them.
    for (bool ticked : {false, true}) {
        if (ticked)
            QTest::mouseClick(box, Qt::LeftButton);
        for (const char* name : {"Label1", "Label2"}) {
            QTest::mouseClick(child<QWidget>(name), Qt::LeftButton);
            QCOMPARE(box->isChecked(), ticked);
        }
    }
    // The loop ends with the box ticked, and this clears it. If the label click that follows
    // ticked it again, the file would hold " 2 \r\n" and not zero.
    QTest::mouseClick(box, Qt::LeftButton); // unticked again
    QTest::mouseClick(child<QWidget>("Label1"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
    QVERIFY(mainWindowOnlyIn(2));
    QCOMPARE(Bytes(langDat()), Zero);
}

void TestLangue::closeBox_endsWithoutMainWindow()
{
    start();
    QVERIFY(QTest::qWaitForWindowExposed(m_langue));
    // Ticked on purpose: closing without choosing a language must store nothing, even with the box
    // ticked.
    QTest::mouseClick(child<QCheckBox>("Check1"), Qt::LeftButton);
    QVERIFY(m_langue->close());
    DeleteLater();
    QVERIFY(m_langue.isNull());
    QVERIFY(TopLevels("Form1").isEmpty());
    // A window still visible here would keep the program running after the user has closed the
    // chooser.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    QCOMPARE(int(LangueActive), 0);
    QCOMPARE(Bytes(langDat()), Zero);
}

void TestLangue::run_endsWhenTheLastWindowCloses_data()
{
    QTest::addColumn<QByteArray>("file"); // Missing: first start
    QTest::addColumn<QString>("button");  // empty: the chooser's close box, or no chooser
    QTest::addColumn<int>("langue");      // 0: no main window ever opens
    QTest::newRow("first start, close box") << Missing << QString() << 0;
    QTest::newRow("first start, Francais, then Quit") << Missing << "Command1" << 1;
    QTest::newRow("remembered English, then Quit") << QByteArray(" 2 \r\n") << QString() << 2;
}

// As main() runs it: the event loop ends with the last window, and only then.
void TestLangue::run_endsWhenTheLastWindowCloses()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, button);
    QFETCH(int, langue);
    // Missing marks a row that starts with no file; an empty byte array would mean a file of
    // length zero.
    if (file != Missing)
        QVERIFY(Put(langDat(), file));

    bool quitting = false; // set just before the window that must end the run closes
    QStringList ends;      // one entry each time the last window closed
    // The lambda holds quitting and ends by reference, so the connection has to be cut before this
    // function returns. The flag is read at the moment the signal arrives, which tells a wanted
    // end from an early one.
    const QMetaObject::Connection lastWindow
        = connect(qApp, &QGuiApplication::lastWindowClosed, this, [&] {
              ends << (quitting ? QStringLiteral("when asked") : QStringLiteral("too early"));
          });
    QTimer guard; // a run that never ends fails instead of hanging
    guard.setSingleShot(true);
    // The exit codes tell the failures apart: 2 is the timeout, 3 means no main window opened, and
    // a normal end gives 0.
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
    guard.start(10000);

    // Posted so that it runs inside exec(), as the windows do in the program. Closed before the
    // loop starts, the last window could not end it.
    QTimer::singleShot(0, this, [&] {
        start();
        if (langue == 0) {
            // Set before close(), because the last-window signal can arrive while close() is still
            // running.
            quitting = true;
            m_langue->close();
            return;
        }
        // With an empty button name nothing is clicked: the remembered language has already opened
        // the main window from within start().
        if (!button.isEmpty())
            QTest::mouseClick(child<QPushButton>(button.toLatin1().constData()), Qt::LeftButton);
        // The chooser has gone by now; the main window alone keeps the run going.
        QTimer::singleShot(0, this, [&] {
            QMainWindow* form = TheForm1();
            if (!form || !form->isVisible()) {
                QCoreApplication::exit(3);
                return;
            }
            // Only from here on is the end of the run allowed; had the chooser's going ended it,
            // the entry would read "too early".
            quitting = true;
            form->findChild<QAction*>(QStringLiteral("mnuQuitter"))->trigger();
        });
    });
    const int status = QCoreApplication::exec();
    guard.stop();
    // Must come before the later checks, since a failing one returns at once and would leave a
    // connection to locals that no longer exist.
    disconnect(lastWindow);
    DeleteLater();

    QCOMPARE(status, 0);
    // Exactly one entry is allowed, so this also fails when the signal comes twice, once as the
    // chooser goes and again at Quit.
    QCOMPARE(ends, QStringList{"when asked"});
    QVERIFY(m_langue.isNull());
    QVERIFY(TopLevels("Form1").isEmpty());
    QCOMPARE(int(LangueActive), langue);
    // A first start leaves zero in the file whichever way it ends, as the box was not ticked; a
    // remembered file stays as it was.
    QCOMPARE(Bytes(langDat()), file == Missing ? Zero : file);
}

void TestLangue::remembered_opensForm1WithoutDrawingTheChooser_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("langue");
    QTest::newRow("1 French") << QByteArray(" 1 \r\n") << 1;
    QTest::newRow("2 English") << QByteArray(" 2 \r\n") << 2;
    // A number other than 1 or 2 can be remembered too. It counts as English, and LangueActive
    // keeps it as 7 or -1 instead of changing it to 2.
    QTest::newRow("7 English") << QByteArray(" 7 \r\n") << 7;
    QTest::newRow("-1 English") << QByteArray("-1 \r\n") << -1;
}

void TestLangue::remembered_opensForm1WithoutDrawingTheChooser()
{
    QFETCH(QByteArray, file);
    QFETCH(int, langue);
    QVERIFY(Put(langDat(), file));
    // Does not use start(), because the spy has to be attached between the construction and
    // show().
    auto* chooser = new Langue;
    m_langue = chooser;
    DrawSpy spy(chooser);
    chooser->show();
    // No platform window was ever made for the chooser, and nothing of it was shown.
    QVERIFY(!m_langue.isNull());
    QVERIFY(!chooser->isVisible());
    QVERIFY(chooser->windowHandle() == nullptr);
    // Qt sets this attribute when a widget gets its native window, so it backs up the check for a
    // null window handle.
    QVERIFY(!chooser->testAttribute(Qt::WA_WState_Created));
    QVERIFY(TheForm1() && TheForm1()->isVisible());
    // Waiting runs the event loop, so paint or expose events posted late would reach the spy
    // before its list is checked. The chooser may be deleted during the wait, so from here on only
    // the guarded pointer may be used.
    QVERIFY(QTest::qWaitForWindowExposed(TheForm1()));
    QVERIFY2(spy.events.isEmpty(), qPrintable(spy.events.join(QLatin1String(", "))));
    QVERIFY(mainWindowOnlyIn(qint16(langue)));
    QCOMPARE(int(LangueActive), langue);
    QCOMPARE(Bytes(langDat()), file);
}

void TestLangue::menuSwitch_leavesTheFileUnchanged()
{
    // Covers a start that remembers and one that asks: with " 1 \r\n" the main window opens by
    // itself, with zero the chooser needs a click on French.
    for (const QByteArray& file : {QByteArray(" 1 \r\n"), Zero}) {
        QVERIFY(Put(langDat(), file));
        // Each pass acts as a new start, so the language left by the previous pass is cleared.
        LangueActive = 0;
        start();
        if (m_langue && m_langue->isVisible())
            QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
        QVERIFY(mainWindowOnlyIn(1));
        TheForm1()->findChild<QAction*>(QStringLiteral("mnuenglish"))->trigger();
        // The menu changes the language of this run only; the bytes compared below must be those
        // put there before the start.
        QCOMPARE(int(LangueActive), 2);
        TheForm1()->findChild<QAction*>(QStringLiteral("mnufrancais"))->trigger();
        QCOMPARE(Bytes(langDat()), file);
        // Without this the next pass would find two main windows.
        delete TheForm1();
    }
}

// A lang.dat the program cannot use, because of what it holds or because of the file
// permissions (rows that only an ordinary user meets run again as one when started as root).
void TestLangue::unusableFile_asksAndKeepsTheBytes_data()
{
    QTest::addColumn<QString>("kind"); // "bytes", "directory", "unreadable", "folder not writable"
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("langue"); // the one the user then chooses
    // True where the row relies on permission bits, which do not hold root back.
    QTest::addColumn<bool>("unprivileged");
    QTest::newRow("0-byte file") << "bytes" << QByteArray() << 1 << false;
    QTest::newRow("blank line") << "bytes" << QByteArray("  \r\n") << 1 << false;
    QTest::newRow("abc") << "bytes" << QByteArray("abc\r\n") << 1 << false;
    // The octal escape takes three digits, so the bytes are NUL, the digit 1, CR and LF. The
    // length 4 must be given, because without it the array would end at the NUL and repeat the row
    // with the empty file.
    QTest::newRow("NUL byte") << "bytes" << QByteArray("\0001\r\n", 4) << 1 << false;
    // The language is a qint16, which ends at 32767, so this number does not fit and must be
    // refused, not wrapped to a negative language.
    QTest::newRow("out of range") << "bytes" << QByteArray("40000\r\n") << 1 << false;
    QTest::newRow("directory named lang.dat") << "directory" << QByteArray() << 1 << false;
    QTest::newRow("unreadable lang.dat") << "unreadable" << QByteArray(" 1 \r\n") << 2 << true;
    QTest::newRow("missing lang.dat, folder not writable") << "folder not writable" << QByteArray() << 2 << true;
}

void TestLangue::unusableFile_asksAndKeepsTheBytes()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, file);
    QFETCH(int, langue);
    QFETCH(bool, unprivileged);
    // True when the row has been run again as an ordinary user, so nothing is left to check in
    // this process.
    if (unprivileged && platform::testing::RanAgainUnprivileged())
        return;
    if (kind == QLatin1String("directory")) {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("lang.dat")));
    } else if (kind == QLatin1String("folder not writable")) {
        // Without the write bit no file can be created in the folder; the read and execute bits
        // stay so that it can still be listed and entered.
        QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    } else {
        QVERIFY(Put(langDat(), file));
        // Taken away after Put(), which needs to write the file.
        if (kind == QLatin1String("unreadable"))
            QVERIFY(QFile::setPermissions(langDat(), QFile::WriteOwner));
    }
    start();
    QVERIFY(m_langue && m_langue->isVisible());
    // Still zero: neither part of an unusable file nor a default may be taken for a language.
    QCOMPARE(int(LangueActive), 0);
    QVERIFY(TopLevels("Form1").isEmpty());
    // The program stays usable: a language can be chosen.
    QTest::mouseClick(child<QPushButton>(langue == 1 ? "Command1" : "Command2"), Qt::LeftButton);
    QVERIFY(mainWindowOnlyIn(qint16(langue)));
    if (kind == QLatin1String("folder not writable")) {
        QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The choice took effect although no file could be made, and nothing was left in the
        // folder.
        QCOMPARE(Entries(m_dir->path()), QStringList());
        return;
    }
    if (kind == QLatin1String("directory")) {
        QVERIFY(QFileInfo(langDat()).isDir());
    } else {
        // The test itself must read the file to compare it, so the read permission comes back
        // first.
        if (kind == QLatin1String("unreadable"))
            QVERIFY(QFile::setPermissions(langDat(), QFile::ReadOwner | QFile::WriteOwner));
        // The box was not ticked, so the user's choice must not replace these bytes, even though
        // the program could not use them.
        QCOMPARE(Bytes(langDat()), file);
    }
    QCOMPARE(Entries(m_dir->path()), QStringList{"lang.dat"});
}

void TestLangue::writeFails_opensForm1AndWarns_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<int>("langue");
    // The words in the brackets that end the warning, in the chosen language where the program has
    // its own words for the error.
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only lang.dat, English") << "read-only file" << 2 << "permission denied";
    QTest::newRow("no file, folder not writable, French") << "read-only folder" << 1 << QString::fromUtf8("accès refusé");
    QTest::newRow("directory named lang.dat, English") << "directory" << 2 << "a folder of that name is in the way";
    QTest::newRow("directory named lang.dat, French") << "directory" << 1 << "un dossier porte ce nom";
    // The English row would look the same from the program's own words or the system's; it is the
    // last row but two of the warning test that shows an input/output error keeps the system's
    // words in French too.
    QTest::newRow("the file's sync fails, English") << "sync" << 2 << "Input/output error";
    QTest::newRow("the rename is refused, French") << "rename" << 1 << QString::fromUtf8("accès refusé");
}

void TestLangue::writeFails_opensForm1AndWarns()
{
    QFETCH(QString, cause);
    QFETCH(int, langue);
    QFETCH(QString, reason);
    const bool permissions = cause.startsWith(QLatin1String("read-only"));
    if (permissions && platform::testing::RanAgainUnprivileged())
        return;
    // These two causes strike at the end of the write and come through hooks, so the file and
    // folder themselves stay writable.
    const bool atClose = cause == QLatin1String("sync") || cause == QLatin1String("rename");
    if (cause == QLatin1String("rename") && !platform::testing::Privileged())
        QSKIP("only root may make a file immutable");

    // The file must be there beforehand for these causes. The directory cause begins without one;
    // start() creates it, and it is removed below to make room for the folder.
    if (permissions || atClose)
        QVERIFY(Put(langDat(), Zero));
    start(); // the chooser asks, then the cause appears before the user chooses
    QVERIFY(m_langue && m_langue->isVisible());
    if (cause == QLatin1String("read-only file"))
        QVERIFY(QFile::setPermissions(langDat(), QFile::ReadOwner));
    else if (cause == QLatin1String("read-only folder")) {
        // A file that is there could still be rewritten in place.
        QVERIFY(QFile::remove(langDat()));
        // Comes after the removal, because deleting a file needs write access to its folder.
        QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    } else if (!atClose) {
        QVERIFY(QFile::remove(langDat()));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("lang.dat")));
    }

    // The last steps of the write: the sync fails, or the file becomes immutable just before the rename.
    using platform::testing::ScopedHook;
    // Answers with an error number to fail with, or 0 to let the sync go ahead. Both hooks are
    // scoped objects, so they last until the end of this row.
    ScopedHook<int(int)> sync(platform::testing::BeforeSync,
                              [&](int) { return cause == QLatin1String("sync") ? EIO : 0; });
    ScopedHook<int(const char*, const char*)> rename(platform::testing::BeforeRename, [&](const char*, const char*) {
        // The condition groups as (cause is not rename, or the flag was set) ? 0 : ENOTSUP. For
        // other causes the first half is true and the file is never touched; for rename the file
        // is made immutable and the real rename is left to fail. ENOTSUP shows up as a different
        // reason when the file system has no such flag.
        return cause != QLatin1String("rename") || platform::testing::SetImmutable(langDat(), true) ? 0 : ENOTSUP;
    });
    QTest::mouseClick(child<QCheckBox>("Check1"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(langue == 1 ? "Command1" : "Command2"), Qt::LeftButton);
    // Undone before any check on the outcome, since a failing check returns at once and an
    // immutable file could not be deleted with the temporary folder.
    if (cause == QLatin1String("rename"))
        QVERIFY(platform::testing::SetImmutable(langDat(), false));
    // Failing to remember must not cost the user the choice: the main window opens in that
    // language all the same.
    QVERIFY(mainWindowOnlyIn(qint16(langue)));

    // Looked up below the main window, so the warning has to belong to it and not to the chooser,
    // which is gone by now.
    auto* box = TheForm1()->findChild<QMessageBox*>(QStringLiteral("AvertissementLangue"));
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->icon(), QMessageBox::Warning);
    const QString text = box->text();
    QVERIFY2(text.contains(langDat()), qPrintable(text));
    QVERIFY2(text.startsWith(langue == 1 ? QStringLiteral("La langue n'a pas pu être mémorisée")
                                         : QStringLiteral("The language could not be remembered")),
             qPrintable(text));
    // The warning has to be one sentence: it ends in a bracket and a full stop, and no other full
    // stop followed by a space occurs in it.
    QVERIFY2(text.endsWith(QLatin1String(").")) && text.count(QLatin1String(". ")) == 0, qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral(" (%1).").arg(reason)), qPrintable(text));
    box->close();

    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (cause == QLatin1String("read-only folder")) {
        QCOMPARE(Entries(m_dir->path()), QStringList());
        return;
    }
    if (cause == QLatin1String("directory"))
        QVERIFY(QFileInfo(langDat()).isDir());
    else
        QCOMPARE(Bytes(langDat()), Zero);
    // Also shows that no temporary file stays behind when the sync or the rename fails.
    QCOMPARE(Entries(m_dir->path()), QStringList{"lang.dat"});
}

void TestLangue::warning_whollyInTheChosenLanguage_data()
{
    QTest::addColumn<int>("langue");
    QTest::addColumn<int>("systemError");
    // An errno value, or 0 when the error carries none.
    QTest::addColumn<QString>("detail"); // what the system said
    QTest::addColumn<QString>("reason");

    const QString fr = QString::fromUtf8("accès refusé");
    QTest::newRow("French, permission") << 1 << EACCES << "Permission denied" << fr;
    // EPERM and EACCES give the same words; an immutable file is refused with EPERM, a missing
    // permission with EACCES.
    QTest::newRow("French, not permitted") << 1 << EPERM << "Operation not permitted" << fr;
    QTest::newRow("English, permission") << 2 << EACCES << "Permission denied" << "permission denied";
    QTest::newRow("French, read-only") << 1 << EROFS << "Read-only file system" << "le disque est en lecture seule";
    QTest::newRow("English, read-only") << 2 << EROFS << "Read-only file system" << "the disk is read-only";
    QTest::newRow("French, folder in the way") << 1 << EISDIR << "Is a directory" << "un dossier porte ce nom";
    QTest::newRow("French, link in the way") << 1 << ELOOP << "Too many levels of symbolic links"
                                             << "un lien symbolique porte ce nom";
    QTest::newRow("English, link in the way") << 2 << ELOOP << "Too many levels of symbolic links"
                                              << "a symbolic link of that name is in the way";
    QTest::newRow("French, disk full") << 1 << ENOSPC << "No space left on device" << "le disque est plein";
    // A used-up quota reads like a full disk.
    QTest::newRow("English, quota") << 2 << EDQUOT << "Disk quota exceeded" << "no space left on the disk";
    QTest::newRow("French, folder missing") << 1 << ENOENT << "No such file or directory" << "le dossier n'existe pas";
    QTest::newRow("English, path through a file") << 2 << ENOTDIR << "Not a directory"
                                                  << "the folder does not exist";
    // With no words of its own for the error the program shows the system's text unchanged, even
    // inside a French sentence. The row below does the same for error number 0.
    QTest::newRow("French, other: the system's words") << 1 << EIO << "Input/output error" << "Input/output error";
    QTest::newRow("English, no errno: the system's words") << 2 << 0 << "Device busy" << "Device busy";
}

void TestLangue::warning_whollyInTheChosenLanguage()
{
    QFETCH(int, langue);
    QFETCH(int, systemError);
    QFETCH(QString, detail);
    QFETCH(QString, reason);
    // A writable place: what the warning says comes from the error alone.
    const QString path = langDat();
    // The error is made by hand, so neither a failing disk nor special rights are needed to reach
    // each wording.
    const platform::RuntimeError error(platform::RuntimeError::PathFileAccessError, detail, systemError);
    const QString text = AvertissementEchec(qint16(langue), path, error);
    // Passing both texts to one arg() call fills the two places in a single pass, so a percent
    // sign in the path is not taken for a place to fill.
    const QString expected = langue == 1
        ? QString::fromUtf8("La langue n'a pas pu être mémorisée dans le fichier %1 (%2).").arg(path, reason)
        : QStringLiteral("The language could not be remembered in the file %1 (%2).").arg(path, reason);
    QCOMPARE(text, expected);
}

void TestLangue::accessible_boxAndPictureNamed()
{
    start();
    QVERIFY(m_langue && m_langue->isVisible());
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(child<QCheckBox>("Check1"));
    // The name joins the two captions with a space, so a screen reader says both languages
    // although the box has no text.
    QCOMPARE(box->text(QAccessible::Name),
             QStringLiteral("Se souvenir de la langue la prochaine fois/ Remember language next time"));
    QStringList labels;
    for (const auto& relation : box->relations(QAccessible::Label))
        labels << relation.first->text(QAccessible::Name);
    // The order in which relations are listed is not part of what is tested, so the names are
    // sorted first.
    labels.sort();
    QCOMPARE(labels, (QStringList{"Remember language next time", "Se souvenir de la langue la prochaine fois/"}));
    QCOMPARE(QAccessible::queryAccessibleInterface(child<QLabel>("Picture1"))->text(QAccessible::Name),
             QStringLiteral("Quillmark"));
}

void TestLangue::accessible_aDialogWithoutItsRules()
{
    start();
    QVERIFY(m_langue && m_langue->isVisible());
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_langue.data());
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Welcome to Quillmark v0.1"));
    // What a screen reader walks through: every control but the two rules.
    QStringList children;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* control = window->child(i);
        QVERIFY(control);
        // Parent and child must agree in both directions: the index leads to the control, and the
        // control leads back to the index and the window.
        QCOMPARE(window->indexOfChild(control), i);
        QCOMPARE(control->parent(), window);
        children << control->object()->objectName();
    }
    children.sort();
    QCOMPARE(children, (QStringList{"Check1", "Command1", "Command2", "Label1", "Label2", "Label3", "Picture1"}));
    // -1 means not a child. The two lines are decoration and must not be offered as controls, even
    // when asked for directly.
    for (const char* rule : {"Line1", "Line2"})
        QCOMPARE(window->indexOfChild(QAccessible::queryAccessibleInterface(child<QFrame>(rule))), -1);
    // The controls keep the roles Qt gives them.
    QCOMPARE(QAccessible::queryAccessibleInterface(child<QPushButton>("Command1"))->role(), QAccessible::Button);
    QCOMPARE(QAccessible::queryAccessibleInterface(child<QCheckBox>("Check1"))->role(), QAccessible::CheckBox);
}

void TestLangue::picture_drawsAFocusIndicatorWhileFocused()
{
    start();
    QVERIFY(m_langue && m_langue->isVisible());
    m_langue->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_langue));
    auto* picture = child<QLabel>("Picture1");
    // Moves the focus away from the picture first, so that the first image is known to show it
    // without the focus.
    child<QPushButton>("Command1")->setFocus(Qt::TabFocusReason);
    const QImage unfocused = picture->grab().toImage();
    // The Tab reason marks the change as made from the keyboard, as for a user who tabs to the
    // picture.
    picture->setFocus(Qt::TabFocusReason);
    QVERIFY(picture->hasFocus());
    const QImage focused = picture->grab().toImage();
    // The indicator runs along the edges; the icon in the middle stays as it was.
    int edge = 0;
    for (int x = 0; x < focused.width(); ++x)
        edge += focused.pixel(x, 0) != unfocused.pixel(x, 0);
    // A third is enough because a focus line may be dotted: at 17 pixels wide 5 must differ, and a
    // line that changes every other pixel gives about 8.
    QVERIFY2(edge >= focused.width() / 3, qPrintable(QString::number(edge)));
    // At 17 by 17 pixels this is the point (8, 8), well away from the edges.
    const QPoint middle = focused.rect().center();
    QCOMPARE(focused.pixel(middle), unfocused.pixel(middle));
}

void TestLangue::fullDisk_rememberingWarnsAndKeepsTheFile()
{
    // Mounting is left to root, so an ordinary user skips this test and does not fail it.
    if (::geteuid() != 0)
        QSKIP("mounting a small file system needs root");
    platform::testing::SmallDisk disk;
    QVERIFY(disk.Ready());
    // Replaces the folder set by init(), so langDat() does not name the file used here.
    App::SetPathForTesting(disk.Path());
    const QString path = disk.Path() + QStringLiteral("/lang.dat");
    QVERIFY(Put(path, Zero));
    start();
    QVERIFY(m_langue && m_langue->isVisible());
    // Filled only after start(), so that opening the chooser is not what fails; the write after
    // the click is.
    QVERIFY(disk.Fill()); // the disk fills up while the chooser asks

    QTest::mouseClick(child<QCheckBox>("Check1"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
    QVERIFY(mainWindowOnlyIn(2));
    auto* box = TheForm1()->findChild<QMessageBox*>(QStringLiteral("AvertissementLangue"));
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->text(),
             QStringLiteral("The language could not be remembered in the file %1 (no space left on the disk).").arg(path));
    box->close();
    // The old contents must survive, which rules out emptying the file before the new bytes are
    // known to fit.
    QCOMPARE(Bytes(path), Zero);
    // The filler is what Fill() left behind; apart from it only lang.dat may be there, with no
    // half-written temporary file.
    QCOMPARE(Entries(disk.Path()), (QStringList{"filler", "lang.dat"}));
    // Points the application back at the temporary folder before the small disk goes out of scope.
    App::SetPathForTesting(m_dir->path());
}

// Creates the application object and runs the tests. The class has Q_OBJECT and is defined in a
// .cpp, so its moc output has to be included below, after the class.
QTEST_MAIN(TestLangue)
#include "tst_langue.moc"
