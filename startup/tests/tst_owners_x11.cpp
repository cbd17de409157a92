// Each window that another opens is transient for that window, the way a user reaches it
// from the start: what the X server holds (WM_TRANSIENT_FOR), and what the program asks of a
// Wayland compositor (xdg_toplevel.set_parent), under a Weston of the test's own.
#include "catalogue/Module1.h"
#include "main_window/Form1.h"
#include "platform/files/App.h"
#include "platform/testing/Weston.h"
#include "platform/testing/WhenShown.h"
#include "printing/Form4.h"
#include "startup/Langue.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

using platform::testing::WhenShown;

namespace {

// The window that WM_TRANSIENT_FOR names, 0 when it names none.
uint32_t TransientFor(const QWidget* window)
{
    // nativeInterface gives a pointer only on the xcb platform; elsewhere it is null and this call
    // would crash, so just the X11 rows may come here. The request asks for one 32-bit unit of
    // type WINDOW and waits for the reply, which is null when the request failed.
    xcb_connection_t* c = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window->winId()), XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    uint32_t owner = 0;
    // A window without the property gives format 0 and no bytes, one with it gives format 32 and 4
    // bytes. Whatever else comes back leaves `owner` at 0, which is no window's id.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        owner = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
    // xcb hands the reply over to its caller, who frees it; free accepts the null of a failed
    // request.
    std::free(reply);
    return owner;
}

// Triggers the action with this object name, found among the form's children at any depth. QFAIL
// returns from this helper alone: the row is marked failed, yet the caller goes on.
void Trigger(QWidget* form, const char* action)
{
    if (auto* item = form->findChild<QAction*>(QLatin1String(action)))
        item->trigger();
    else
        QFAIL(action);
}

} // namespace

// Every row goes through one test function, which calls reach() with a callback that looks at the
// window while its opener is still up. An X11 row compares window ids in this process. A Wayland
// row started on another platform runs this same program again for that one row, then reads the
// child's output.
class TestOwnersX11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void dialog_transientForTheWindowItIsOpenedFrom_data();
    void dialog_transientForTheWindowItIsOpenedFrom();

private:
    // Opens `window` as a user does; `check` sees it shown, then it and all that was opened
    // for it close. False when a window on the way never showed.
    bool reach(const QString& window, const std::function<void(QWidget*)>& check);

    // Replaced by init for each row, so a folder lasts until the next row begins, after cleanup
    // has closed the windows that used it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestOwnersX11::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    platform::App::SetPathForTesting(m_dir->path());
    // Form4::Printer() is reached without a Form4, so what is set on it can outlast a row's
    // windows; each row aims it anew at a file in its own folder.
    Form4::Printer().setOutputFileName(m_dir->filePath(QStringLiteral("preview.pdf")));
}

void TestOwnersX11::cleanup()
{
    // Also closes what reach left open on an early return, and the main window that the language
    // chooser leads to.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    // Runs the event loop briefly, so that what the closing posted is handled before the next
    // row's init.
    QTest::qWait(20);
}

bool TestOwnersX11::reach(const QString& window, const std::function<void(QWidget*)>& check)
{
    const auto checkAndClose = [&](QWidget* shown) {
        check(shown);
        shown->close();
    };
    if (window == QLatin1String("AvertissementLangue")) {
        // A folder where the language is kept: the chooser asks, and cannot remember the answer.
        QDir(m_dir->path()).mkdir(QStringLiteral("lang.dat"));
        Module1::LangueActive = 0;
        auto* chooser = new Langue;
        chooser->show();
        if (!QTest::qWaitForWindowExposed(chooser))
            return false;
        // The watcher has to exist before the clicks that lead to the window. The wait of up to 10
        // seconds keeps the event loop running, as the warning may come up after the second click
        // has returned.
        WhenShown warning(window, checkAndClose);
        QTest::mouseClick(chooser->findChild<QCheckBox*>(QStringLiteral("Check1")), Qt::LeftButton);
        QTest::mouseClick(chooser->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        return QTest::qWaitFor([&] { return warning.Seen(); }, 10000);
    }

    // Form2 and Form3 come from the same action, mnuApropos, and the active language, 1 or 2,
    // picks between them, so it is set before Form1 is built.
    Module1::LangueActive = window == QLatin1String("Form3") ? 2 : 1;
    auto* form = new Form1;
    form->show();
    if (!QTest::qWaitForWindowExposed(form))
        return false;
    bool reached = false;
    if (window == QLatin1String("Form2") || window == QLatin1String("Form3")) {
        // Seen is read straight after the trigger with no wait in between, so the row counts on
        // the box being shown before trigger() returns.
        WhenShown box(window, checkAndClose);
        Trigger(form, "mnuApropos");
        reached = box.Seen();
    } else if (window == QLatin1String("Form5")) {
        // Form5 opens from Form2, so one watcher nests in another. The inner result leaves the
        // callback through `greeted`, and Form2 closes last, so it is still up as the owner when
        // Form5 is checked.
        bool greeted = false;
        WhenShown box(QStringLiteral("Form2"), [&](QWidget* about) {
            WhenShown greeting(window, checkAndClose);
            QTest::mouseClick(about->findChild<QWidget*>(QStringLiteral("Label1")), Qt::RightButton,
                              Qt::ShiftModifier | Qt::ControlModifier);
            greeted = greeting.Seen();
            about->close();
        });
        Trigger(form, "mnuApropos");
        reached = box.Seen() && greeted;
    } else if (window == QLatin1String("Form4")) {
        WhenShown preview(window, checkAndClose);
        Trigger(form, "mnuimpression");
        reached = preview.Seen();
    } else if (window == QLatin1String("ErreurImpression")) {
        // Both inner watchers are set before the click, because the print dialog and then the
        // message come up while that click is being handled. Missing either one leaves `told`
        // false.
        bool told = false;
        WhenShown preview(QStringLiteral("Form4"), [&](QWidget* shown) {
            WhenShown dialog(QStringLiteral("CommonDialog1"), [&](QWidget* w) {
                // The cast checks nothing: the window known as CommonDialog1 must be a
                // QPrintDialog.
                auto* print = static_cast<QPrintDialog*>(w);
                // Once confirmed, the file chosen cannot be written.
                connect(print, qOverload<QPrinter*>(&QPrintDialog::accepted), print, [this](QPrinter* printer) {
                    printer->setOutputFileName(m_dir->filePath(QStringLiteral("missing/preview.pdf")));
                });
                print->accept();
            });
            WhenShown message(window, checkAndClose);
            QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
            told = dialog.Seen() && message.Seen();
            shown->close();
        });
        Trigger(form, "mnuimpression");
        reached = preview.Seen() && told;
    }
    form->close();
    return reached;
}

void TestOwnersX11::dialog_transientForTheWindowItIsOpenedFrom_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("owner");
    // Two systems by six windows give twelve rows, with tags such as "wayland, Form5". The tag is
    // more than a label: it selects the same row in the child process.
    for (const char* system : {"xcb", "wayland"}) {
        const auto row = [system](const char* window, const char* owner) {
            QTest::addRow("%s, %s", system, window) << system << window << owner;
        };
        row("Form2", "Form1");
        row("Form3", "Form1");
        row("Form4", "Form1");
        row("Form5", "Form2");
        row("ErreurImpression", "Form4");
        // The chooser is gone by then: its warning stands over the main window it opened.
        row("AvertissementLangue", "Form1");
    }
}

void TestOwnersX11::dialog_transientForTheWindowItIsOpenedFrom()
{
    QFETCH(QString, system);
    QFETCH(QString, window);
    QFETCH(QString, owner);
    const bool onWayland = system == QLatin1String("wayland");

    // In the child the platform is already wayland, so this is false there and the child opens the
    // window itself instead of starting another compositor.
    if (onWayland && QGuiApplication::platformName() != QLatin1String("wayland")) {
        // The same row again, in a process of its own on a compositor of its own.
        platform::testing::Weston weston;
        QVERIFY2(weston.Problem().isEmpty(), qPrintable(weston.Problem()));
        const platform::testing::ClientRun run = weston.Run(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("dialog_transientForTheWindowItIsOpenedFrom:") + QLatin1String(QTest::currentDataTag())});
        QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.output + run.errors.right(4000)));
        // The titles of the window and of its owner, as the client printed them.
        static const QRegularExpression shown(QStringLiteral("^shown: (.*) over: (.*)$"),
                                              QRegularExpression::MultilineOption);
        const QRegularExpressionMatch titles = shown.match(run.output);
        QVERIFY2(titles.hasMatch(), qPrintable(run.output));
        bool named = false;
        // Every parent logged for this title must match; `named` catches the case where the title
        // never occurs and nothing is compared.
        for (const auto& [title, parent] : platform::testing::WaylandParents(run.errors))
            if (title == titles.captured(1)) {
                named = true;
                QCOMPARE(parent, titles.captured(2));
            }
        QVERIFY2(named, qPrintable(QStringLiteral("no parent was set for \"%1\"").arg(titles.captured(1))));
        return;
    }
    if (!onWayland && QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("an X11 row, in the process run for a Wayland one");

    // A QVERIFY inside the callback would leave only the callback, so its findings come out
    // through these variables and are checked afterwards.
    uint32_t transientFor = 0;
    uint32_t ownerWindow = 0;
    bool checked = false;
    const bool reached = reach(window, [&](QWidget* shown) {
        QWidget* opener = platform::testing::ShownTopLevel(owner);
        if (!opener)
            return;
        checked = true;
        if (onWayland) {
            std::printf("shown: %s over: %s\n", qPrintable(shown->windowTitle()), qPrintable(opener->windowTitle()));
            std::fflush(stdout);
            return;
        }
        transientFor = TransientFor(shown);
        ownerWindow = uint32_t(opener->winId());
    });
    QVERIFY(reached);
    // Without this check, an owner that was not shown would leave both ids at 0 and the X11
    // comparison below would pass.
    QVERIFY2(checked, "the owner was not on the screen");
    if (!onWayland)
        QCOMPARE(transientFor, ownerWindow);
}

QTEST_MAIN(TestOwnersX11)
#include "tst_owners_x11.moc"
