// The program's icon holds the same pictures whether they were decoded on their own
// thread at the start or read where the icon is first asked for.
#include "program_icon/ProgramIcon.h"

#include <QProcess>
#include <QtTest>

class TestProgramIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void icon_holdsEveryPicture_data();
    void icon_holdsEveryPicture();
};

void TestProgramIcon::icon_holdsEveryPicture_data()
{
    QTest::addColumn<bool>("prepared");
    QTest::newRow("decoded on its thread") << true;
    QTest::newRow("decoded when first asked for") << false;
}

void TestProgramIcon::icon_holdsEveryPicture()
{
    QFETCH(bool, prepared);
    // The icon is built once per process: each way gets a process of its own.
    if (qEnvironmentVariableIsSet("PROGRAM_ICON_CHILD")) {
        if (prepared)
            Module1::PrepareProgramIcon();
        const QIcon icon = Module1::ProgramIcon();
        for (int size : {16, 32, 48}) {
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
            QImage expected(QStringLiteral(":/quillmark/quillmark-%1.png").arg(size));
            QVERIFY(!expected.isNull());
            QCOMPARE(icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PROGRAM_ICON_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("icon_holdsEveryPicture:%1").arg(QString::fromLatin1(QTest::currentDataTag()))});
    QVERIFY(child.waitForFinished(30000));
    QVERIFY2(child.exitCode() == 0, child.readAll().constData());
}

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
