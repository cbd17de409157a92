// The desktop services behind the windows: handing links to the desktop.
#include "platform/session/Shell.h"
#include "platform/testing/MailProgram.h"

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
};

void TestDesktop::cleanup()
{
    MailProgram::Uninstall();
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

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
