// Where every window opens, on the X screen and scale this run was started with (CTest runs
// it on several Xvfb screen sizes and QT_SCALE_FACTOR values, some of them under openbox, with
// or without panels that leave a work area smaller than the screen). Places and frames are
// read back from the X server, in its own pixels.
#include "about/AboutBox.h"
#include "about/Form5.h"
#include "catalogue/LanguageTexts.h"
#include "catalogue/Module1.h"
#include "main_window/Form1.h"
#include "platform/files/App.h"
#include "platform/testing/WindowManager.h"
#include "printing/Form4.h"
#include "startup/Langue.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using Factory = std::function<QWidget*()>;
using platform::testing::WindowManager;

// Started before the application, as a session starts it before the program.
std::unique_ptr<WindowManager>& TheWindowManager()
{
    static std::unique_ptr<WindowManager> windowManager;
    return windowManager;
}

xcb_connection_t* Connection()
{
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t Root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

QString Text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The client area the window was laid out with, on the screen.
QRect ClientOnScreen(QWidget* window)
{
    QWidget* client = window;
    if (auto* main = qobject_cast<QMainWindow*>(window))
        client = main->centralWidget();
    return QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
}

} // namespace

Q_DECLARE_METATYPE(Factory)

class TestPlacement : public QObject {
    Q_OBJECT

public:
    static void initMain();

private Q_SLOTS:
    void initTestCase();
    void firstShow_keepsPlaceOrFitsOnScreen_data();
    void firstShow_keepsPlaceOrFitsOnScreen();

private:
    QTemporaryDir m_dir;
};

void TestPlacement::initMain()
{
    if (qgetenv("QUILLMARK_TEST_WINDOW_MANAGER") == "openbox")
        TheWindowManager() = std::make_unique<WindowManager>(WindowManager::ParsePanels(qgetenv("QUILLMARK_TEST_PANELS")));
}

void TestPlacement::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(qApp->nativeInterface<QNativeInterface::QX11Application>(), "runs on X only");
    if (const auto& windowManager = TheWindowManager()) {
        QVERIFY2(windowManager->Problem().isEmpty(), qPrintable(windowManager->Problem()));
        // Qt takes the work area the window manager leaves for its available geometry, in
        // its own coarser pixels.
        const QRect area = windowManager->WorkArea();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const qreal scale = QGuiApplication::primaryScreen()->devicePixelRatio();
        const QRect scaled(QPoint(qRound(available.left() * scale), qRound(available.top() * scale)),
                           QPoint(qRound((available.right() + 1) * scale) - 1, qRound((available.bottom() + 1) * scale) - 1));
        const QMargins off(scaled.left() - area.left(), scaled.top() - area.top(), area.right() - scaled.right(),
                           area.bottom() - scaled.bottom());
        const int pixel = int(std::ceil(scale));
        QVERIFY2(qAbs(off.left()) < pixel && qAbs(off.top()) < pixel && qAbs(off.right()) < pixel
                     && qAbs(off.bottom()) < pixel,
                 qPrintable(QStringLiteral("available %1 at scale %2, work area %3")
                                .arg(Text(available), QString::number(scale), Text(area))));
    }
    // No lang.dat: the chooser stays on screen.
    platform::App::SetPathForTesting(m_dir.path());
    qInfo("screen %dx%d, available %dx%d, scale %s", QGuiApplication::primaryScreen()->geometry().width(),
          QGuiApplication::primaryScreen()->geometry().height(),
          QGuiApplication::primaryScreen()->availableGeometry().width(),
          QGuiApplication::primaryScreen()->availableGeometry().height(), qgetenv("QT_SCALE_FACTOR").constData());
}

void TestPlacement::firstShow_keepsPlaceOrFitsOnScreen_data()
{
    QTest::addColumn<Factory>("create");
    QTest::addColumn<QRect>("laidOut"); // client area, twips

    QTest::newRow("Langue") << Factory([] { return new Langue; }) << QRect(6240, 3810, 5040, 2955);
    QTest::newRow("Form1") << Factory([] { return new Form1; }) << QRect(4185, 3855, 9345, 5730);
    QTest::newRow("Form4") << Factory([] { return new Form4; }) << QRect(3150, 2520, 10485, 7410);
    QTest::newRow("Form2") << Factory([] { return new AboutBox(Module1::TextesFR.about); }) << QRect(6750, 5100, 4680, 3090);
    QTest::newRow("Form3") << Factory([] { return new AboutBox(Module1::TextesEN.about); }) << QRect(6495, 5100, 4680, 3090);
    QTest::newRow("Form5") << Factory([] { return new Form5; }) << QRect(7530, 6915, 3375, 510);
}

void TestPlacement::firstShow_keepsPlaceOrFitsOnScreen()
{
    QFETCH(Factory, create);
    QFETCH(QRect, laidOut);
    const QRect place(laidOut.x() / 15, laidOut.y() / 15, laidOut.width() / 15, laidOut.height() / 15);

    Module1::LangueActive = 2;
    QPointer<QWidget> window = create();
    const auto closeWindow = qScopeGuard([&] { delete window.data(); });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    xcb_connection_t* c = Connection();
    const xcb_window_t id = xcb_window_t(window->winId());
    if (TheWindowManager())
        QTRY_VERIFY(platform::testing::PlaceOf(c, id).framed);
    QTest::qWait(50);

    // Qt's pixels, in which Form1's laid-out client area lies the menu bar's height below its window's top.
    const QRect client = ClientOnScreen(window);
    QCOMPARE(client.size(), place.size());
    const QPoint laidOutWindow = place.topLeft() - (client.topLeft() - window->geometry().topLeft());
    const QSize windowSize = place.size() + (window->size() - client.size());

    // The X server's pixels, in which Qt puts a window at its position scaled and rounded.
    const qreal scale = window->devicePixelRatioF();
    const auto pixels = [scale](int length) { return qRound(length * scale); };
    const platform::testing::WindowPlace x = platform::testing::PlaceOf(c, id);
    const QPoint laidOutAt(pixels(laidOutWindow.x()), pixels(laidOutWindow.y()));
    const QRect screen = platform::testing::X11Geometry(c, Root());
    const QRect area = TheWindowManager() ? TheWindowManager()->WorkArea() : screen;
    // The frame where the layout alone would have put it.
    const QRect laidOutFrame = x.frame.translated(laidOutAt - x.client.topLeft());
    const QString where = QStringLiteral("client %1 (laid out at %2,%3), frame %4 in %5")
                              .arg(Text(x.client))
                              .arg(laidOutAt.x())
                              .arg(laidOutAt.y())
                              .arg(Text(x.frame), Text(area));

    // Nor does the window manager change the laid-out size.
    QVERIFY2(x.client.size() == QSize(pixels(windowSize.width()), pixels(windowSize.height())), qPrintable(where));
    if (area.contains(laidOutFrame)) {
        QVERIFY2(x.client.topLeft() == laidOutAt, qPrintable(where));
    } else {
        // Moved just enough: along each side it stays, or it meets the edge it crossed, or,
        // larger than the area, starts at the area's first pixel; at a fractional scale Qt's
        // coarser pixels can leave it short of the edge by less than one of them.
        const int step = int(std::ceil(scale));
        const auto along = [step](int start, int length, int laidOutStart, int areaStart, int areaLength) {
            const int areaEnd = areaStart + areaLength;
            if (length >= areaLength || laidOutStart < areaStart)
                return start >= areaStart && start - areaStart < step;
            if (laidOutStart + length > areaEnd)
                return start + length <= areaEnd && areaEnd - (start + length) < step;
            return start == laidOutStart;
        };
        QVERIFY2(along(x.frame.x(), x.frame.width(), laidOutFrame.x(), area.x(), area.width()), qPrintable(where));
        QVERIFY2(along(x.frame.y(), x.frame.height(), laidOutFrame.y(), area.y(), area.height()), qPrintable(where));
    }
    // Every frame that fits lies in the work area, so on the screen.
    if (x.frame.width() <= area.width() && x.frame.height() <= area.height())
        QVERIFY2(area.contains(x.frame) && screen.contains(x.frame), qPrintable(where));
    // At scale 1 on a large screen every window keeps its laid-out place to the pixel.
    if (qgetenv("QUILLMARK_EXPECT_LAID_OUT_PLACES") == "1") {
        QCOMPARE(client.topLeft(), place.topLeft());
        QVERIFY2(x.client.topLeft() == laidOutAt, qPrintable(where));
    }
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
