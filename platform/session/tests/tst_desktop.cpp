// The desktop services behind the windows: handing links to the desktop, and the
// screen-wide mouse pointer.
#include "platform/session/MousePointer.h"
#include "platform/session/Shell.h"
#include "platform/testing/MailProgram.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QtTest>

using platform::testing::MailProgram;

class TestDesktop : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void shell_handsTheLinkToItsProgram();
    void shell_withoutProgram_answersFalseAndShowsNothing();
    void pointer_defaultLeavesNoOverride_data();
    void pointer_defaultLeavesNoOverride();
    void pointer_shapeReplacesThePrevious();
};

void TestDesktop::cleanup()
{
    MailProgram::Uninstall();
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TestDesktop::shell_handsTheLinkToItsProgram()
{
    MailProgram mail;
    mail.Install();
    const QUrl link(QStringLiteral("mailto:someone@example.org"));
    QVERIFY(platform::ShellExecute(link));
    QCOMPARE(mail.received, QList<QUrl>{link});
}

void TestDesktop::shell_withoutProgram_answersFalseAndShowsNothing()
{
    // The headless platform has no desktop to hand links to: nothing is started.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("openUrl")));
    QVERIFY(!platform::ShellExecute(QUrl(QStringLiteral("mailto:someone@example.org"))));
    QVERIFY(QGuiApplication::topLevelWindows().isEmpty());
}

void TestDesktop::pointer_defaultLeavesNoOverride_data()
{
    QTest::addColumn<int>("timesSet");
    QTest::addColumn<bool>("setByOthers");
    QTest::newRow("nothing set") << 0 << false;
    QTest::newRow("hourglass once") << 1 << false;
    QTest::newRow("hourglass three times") << 3 << false;
    QTest::newRow("pointer set directly through Qt") << 1 << true;
}

void TestDesktop::pointer_defaultLeavesNoOverride()
{
    QFETCH(int, timesSet);
    QFETCH(bool, setByOthers);
    if (setByOthers)
        QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    for (int i = 0; i < timesSet; ++i)
        platform::Screen::SetMousePointer(platform::Screen::Hourglass);
    platform::Screen::SetMousePointer(platform::Screen::Default);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QCOMPARE(platform::Screen::MousePointer(), platform::Screen::Default);
}

void TestDesktop::pointer_shapeReplacesThePrevious()
{
    platform::Screen::SetMousePointer(platform::Screen::Hourglass);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QCOMPARE(platform::Screen::MousePointer(), platform::Screen::Hourglass);
    platform::Screen::SetMousePointer(platform::Screen::Arrow);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    QCOMPARE(platform::Screen::MousePointer(), platform::Screen::Arrow);
    // One setting, not a pile: a single restore takes it away.
    QGuiApplication::restoreOverrideCursor();
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
