// Where every window opens, on the X screen and scale this run was started with
// (CTest runs it on several Xvfb screen sizes and QT_SCALE_FACTOR values).
#include "about/Form2.h"
#include "about/Form3.h"
#include "about/Form5.h"
#include "catalogue/Module1.h"
#include "main_window/Form1.h"
#include "platform/files/App.h"
#include "printing/Form4.h"
#include "startup/Langue.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

using Factory = std::function<QWidget*()>;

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

private Q_SLOTS:
    void initTestCase();
    void firstShow_keepsPlaceOrFitsOnScreen_data();
    void firstShow_keepsPlaceOrFitsOnScreen();

private:
    QTemporaryDir m_dir;
};

void TestPlacement::initTestCase()
{
    QVERIFY(m_dir.isValid());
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
    QTest::newRow("Form2") << Factory([] { return new Form2; }) << QRect(6750, 5100, 4680, 3090);
    QTest::newRow("Form3") << Factory([] { return new Form3; }) << QRect(6495, 5100, 4680, 3090);
    QTest::newRow("Form5") << Factory([] { return new Form5; }) << QRect(7530, 6915, 3375, 510);
}

void TestPlacement::firstShow_keepsPlaceOrFitsOnScreen()
{
    QFETCH(Factory, create);
    QFETCH(QRect, laidOut);
    const QRect place(laidOut.x() / 15, laidOut.y() / 15, laidOut.width() / 15, laidOut.height() / 15);

    Module1::LangueActive = 2;
    QPointer<QWidget> window = create();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(50);

    const QRect client = ClientOnScreen(window);
    const QRect frame = window->frameGeometry();
    const QRect available = window->screen()->availableGeometry();
    // The frame where the layout alone would have put it.
    const QRect laidOutFrame = frame.translated(place.topLeft() - client.topLeft());
    const QString where = QStringLiteral("frame %1,%2 %3x%4 in %5,%6 %7x%8")
                              .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                              .arg(available.x()).arg(available.y()).arg(available.width()).arg(available.height());

    QCOMPARE(client.size(), place.size());
    if (available.contains(laidOutFrame)) {
        QCOMPARE(client.topLeft(), place.topLeft());
    } else {
        // Moved just enough: along each side it stays, or it meets the edge it crossed,
        // or, larger than the area, starts at the area's first pixel.
        const auto along = [](int start, int length, int laidOutStart, int areaStart, int areaLength) {
            if (length >= areaLength)
                return start == areaStart;
            if (laidOutStart < areaStart)
                return start == areaStart;
            if (laidOutStart + length > areaStart + areaLength)
                return start + length == areaStart + areaLength;
            return start == laidOutStart;
        };
        QVERIFY2(along(frame.x(), frame.width(), laidOutFrame.x(), available.x(), available.width()),
                 qPrintable(where));
        QVERIFY2(along(frame.y(), frame.height(), laidOutFrame.y(), available.y(), available.height()),
                 qPrintable(where));
        if (frame.width() <= available.width() && frame.height() <= available.height())
            QVERIFY2(available.contains(frame), qPrintable(where));
    }
    // At scale 1 on a large screen every window keeps its laid-out place to the pixel.
    if (qgetenv("QUILLMARK_EXPECT_LAID_OUT_PLACES") == "1")
        QCOMPARE(client.topLeft(), place.topLeft());

    window->close();
    delete window;
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
