// The program's icon holds each of its pictures, as drawn.
#include "program_icon/ProgramIcon.h"

#include <QtTest>

// Checks that the icon offers 16, 32 and 48 pixels and that each picture matches its resource file
// pixel for pixel.
class TestProgramIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void icon_holdsEveryPicture_data();
    void icon_holdsEveryPicture();
};

void TestProgramIcon::icon_holdsEveryPicture_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 48})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestProgramIcon::icon_holdsEveryPicture()
{
    QFETCH(int, size);
    // Must precede the loading of `expected`, because the first call registers the resource.
    const QIcon icon = Module1::ProgramIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    QImage expected(QStringLiteral(":/quillmark/quillmark-%1.png").arg(size));
    QVERIFY(!expected.isNull());
    // Both sides are brought to one format, as images in different formats can compare unequal.
    QCOMPARE(icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
