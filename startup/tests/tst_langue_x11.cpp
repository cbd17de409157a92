// The start-up on a real X server: what a user's session shows on the console, and
// what the window system is asked to draw.
#include "catalogue/Module1.h"
#include "platform/files/App.h"
#include "startup/Langue.h"
#include "platform/testing/ConsoleMessages.h"
#include "platform/testing/TopLevels.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

namespace {

// Counts the windows that the window system exposed, by name.
class ExposeSpy : public QObject {
public:
    ExposeSpy() { qApp->installEventFilter(this); }
    ~ExposeSpy() override { qApp->removeEventFilter(this); }
    QStringList exposed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && qobject_cast<QWindow*>(watched))
            exposed << watched->objectName();
        return false;
    }
};

} // namespace

class TestLangueX11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void firstStartThenRememberedStart_printNoWarnings();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestLangueX11::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    platform::App::SetPathForTesting(m_dir->path());
    Module1::LangueActive = 0;
}

void TestLangueX11::cleanup()
{
    platform::testing::DeleteTopLevels({"Form1", "Langue"});
    platform::App::SetPathForTesting(QString());
    m_dir.reset();
}

void TestLangueX11::firstStartThenRememberedStart_printNoWarnings()
{
    platform::testing::ConsoleMessages console;

    // First start: the chooser asks; remember English.
    QPointer<Langue> chooser = new Langue;
    chooser->show();
    QVERIFY(QTest::qWaitForWindowExposed(chooser));
    QTest::mouseClick(chooser->findChild<QCheckBox*>(QStringLiteral("Check1")), Qt::LeftButton);
    QTest::mouseClick(chooser->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    QTRY_VERIFY(chooser.isNull());
    QPointer<QWidget> form = platform::testing::TheOnly("Form1");
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->findChild<QAction*>(QStringLiteral("mnuQuitter"))->trigger();
    QTRY_VERIFY(form.isNull());

    // Next start: straight to the main window; the chooser never reaches the screen.
    Module1::LangueActive = 0;
    ExposeSpy spy;
    chooser = new Langue;
    chooser->show();
    form = platform::testing::TheOnly("Form1");
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTRY_VERIFY(chooser.isNull());
    QTest::qWait(50);
    QCOMPARE(spy.exposed.filter(QStringLiteral("Langue")), QStringList());
    QCOMPARE(int(Module1::LangueActive), 2);
    form->findChild<QAction*>(QStringLiteral("mnuQuitter"))->trigger();
    QTRY_VERIFY(form.isNull());

    console.Stop();
    QVERIFY2(console.isEmpty(), qPrintable(console.Text()));
}

QTEST_MAIN(TestLangueX11)
#include "tst_langue_x11.moc"
