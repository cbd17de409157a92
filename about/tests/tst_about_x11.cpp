// The About boxes on a real X server: what a user's session shows on the console,
// and how the boxes present themselves to the window manager.
#include "about/AboutBox.h"
#include "catalogue/LanguageTexts.h"
#include "about/Form5.h"
#include "platform/testing/ModalPoller.h"
#include "platform/testing/ConsoleMessages.h"
#include "platform/testing/LanguageRows.h"
#include "platform/testing/MailProgram.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QtTest>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using platform::testing::MailProgram;
using platform::testing::ModalPoller;

namespace {

// The window properties the window manager and the task bar read.
class X11Properties {
public:
    // The connection is Qt's own and is only borrowed, so nothing here closes it. This needs Qt's
    // xcb platform, because nativeInterface returns null on any other. winId() creates the native
    // window if the widget has none yet.
    explicit X11Properties(const QWidget* window)
        : m_connection(qApp->nativeInterface<QNativeInterface::QX11Application>()->connection()),
          m_window(xcb_window_t(window->winId()))
    {
    }

    // The 0 passed as only_if_exists makes the server create an unknown atom, so XCB_ATOM_NONE
    // comes back only when the request itself fails.
    xcb_atom_t Atom(const char* name) const
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    // The 32-bit values of a property; empty when the window does not have it.
    std::vector<uint32_t> Values(const char* property) const
    {
        std::vector<uint32_t> values;
        // The length counts 32-bit units, so at most 1024 values are read. A larger icon is cut
        // short, which does not matter to a test for emptiness.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, m_window, Atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr);
        // For a property the window lacks, the server still replies, but with format 0, and the
        // result stays empty.
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            // The length is in bytes: a property of 18 values reports 72, and 72 / 4 gives 18.
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_window;
};

} // namespace

// Qt Test pairs each slot with its _data slot by name and runs it once per row, so the two must be
// renamed together.
class TestAboutX11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void normalUse_printsNoWarnings_data();
    void normalUse_printsNoWarnings();
    void windowManager_seesDialogsKeptOutOfTheTaskBar_data();
    void windowManager_seesDialogsKeptOutOfTheTaskBar();
};

void TestAboutX11::normalUse_printsNoWarnings_data()
{
    platform::testing::AddLanguageRows("french", true, false);
}

void TestAboutX11::normalUse_printsNoWarnings()
{
    QFETCH(bool, french);
    MailProgram mail;
    mail.Install();
    platform::testing::ConsoleMessages console;

    // The QPointer turns null when the dialog is destroyed, which lets the test check after exec()
    // that the closed box deleted itself.
    QPointer<QDialog> box = new AboutBox(french ? Module1::TextesFR.about : Module1::TextesEN.about);
    bool greeted = false;
    // exec() blocks until the box closes, so the poller has to exist before it. The callback then
    // plays the user from inside that event loop.
    ModalPoller onBox(ModalPoller::Named(box->objectName()), [&](QWidget* about) {
        QTest::mouseMove(about->findChild<QWidget*>(QStringLiteral("Label3")));
        QTest::mouseClick(about->findChild<QWidget*>(QStringLiteral("Label3")), Qt::LeftButton);
        // Set up before the click on Label1 for the same reason, one level further in.
        ModalPoller onGreeting(ModalPoller::Named(QStringLiteral("Form5")), [&](QWidget* greeting) {
            greeted = true;
            QTest::keyClick(greeting, Qt::Key_Escape);
            greeting->close();
        });
        QTest::mouseClick(about->findChild<QWidget*>(QStringLiteral("Label1")), Qt::RightButton,
                          Qt::ShiftModifier | Qt::ControlModifier);
        QTest::keyClick(about, Qt::Key_Escape);
        // Lets the event loop run, so that whatever the Escape key queued is handled before the
        // box is closed.
        QTest::qWait(20);
        QTest::mouseClick(about->findChild<QWidget*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    box->exec();

    console.Stop();
    // Comes before the checks because a failing QVERIFY returns from the slot at once and would
    // skip it.
    MailProgram::Uninstall();
    QVERIFY(onBox.Seen());
    QVERIFY(greeted);
    QCOMPARE(mail.received.size(), 1);
    QVERIFY(box.isNull());
    QVERIFY2(console.isEmpty(), qPrintable(console.Text()));
}

void TestAboutX11::windowManager_seesDialogsKeptOutOfTheTaskBar_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("icon");
    QTest::newRow("Form2") << "Form2" << false;
    QTest::newRow("Form3") << "Form3" << false;
    QTest::newRow("Form5") << "Form5" << true;
}

void TestAboutX11::windowManager_seesDialogsKeptOutOfTheTaskBar()
{
    QFETCH(QString, name);
    QFETCH(bool, icon);
    // Any name other than Form2 and Form3 builds a Form5, so a new row needs its own branch here.
    // The casts give the branches one common type.
    QDialog* window = name == QLatin1String("Form2")   ? static_cast<QDialog*>(new AboutBox(Module1::TextesFR.about))
                      : name == QLatin1String("Form3") ? static_cast<QDialog*>(new AboutBox(Module1::TextesEN.about))
                                                       : static_cast<QDialog*>(new Form5);
    // A failing check inside the callback leaves only the callback. This flag stays false then,
    // and the slot's last check fails too.
    bool checked = false;
    ModalPoller onWindow(ModalPoller::Named(name), [&](QWidget* shown) {
        // Closed however the checks end, so that a failure cannot leave the test waiting.
        const auto closing = qScopeGuard([shown] { shown->close(); });
        const X11Properties x11(shown);
        // A dialog that stands for the program's other windows: task bars leave it out.
        const std::vector<uint32_t> types = x11.Values("_NET_WM_WINDOW_TYPE");
        QVERIFY(!types.empty());
        // The property lists types in order of preference, so the first one counts.
        QCOMPARE(types.front(), x11.Atom("_NET_WM_WINDOW_TYPE_DIALOG"));
        const std::vector<uint32_t> transientFor = x11.Values("WM_TRANSIENT_FOR");
        QCOMPARE(transientFor.size(), size_t(1));
        QVERIFY(transientFor.front() != 0);
        const std::vector<uint32_t> state = x11.Values("_NET_WM_STATE");
        // The states come in no fixed order, so the whole list is searched.
        QVERIFY(std::find(state.begin(), state.end(), x11.Atom("_NET_WM_STATE_MODAL")) != state.end());
        QCOMPARE(!x11.Values("_NET_WM_ICON").empty(), icon);
        // Neither smaller nor larger than laid out.
        const std::vector<uint32_t> hints = x11.Values("WM_NORMAL_HINTS");
        // Index 8 is the highest read below. The fields run flags, x, y, width, height, then the
        // minimum and maximum sizes. They are in device pixels, so they equal the widget's own
        // size only at a device pixel ratio of 1.
        QVERIFY(hints.size() >= 9);
        QCOMPARE(int(hints[5]), shown->width());  // minimum width
        QCOMPARE(int(hints[7]), shown->width());  // maximum width
        QCOMPARE(int(hints[6]), shown->height()); // minimum height
        QCOMPARE(int(hints[8]), shown->height()); // maximum height
        checked = true;
    });
    // Returns once the guard in the callback has closed the window.
    window->exec();
    QVERIFY(onWindow.Seen());
    QVERIFY(checked);
}

QTEST_MAIN(TestAboutX11)
#include "tst_about_x11.moc"
