/*
 * Checks the conversion of text to a 16-bit number in two forms, CInt on a whole string and
 * CIntReader fed a character at a time. One table of texts serves both, which holds them to the
 * same results. Another group feeds the reader from real files through InputFile::LineInput, whose
 * callback passes on the reader's answer on whether it wants more. A last test counts the bytes
 * the process reads to show that this answer cuts a read short.
 */
#include "startup/Conversion.h"
#include "platform/RuntimeError.h"
#include "platform/files/SequentialFile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/RaisedError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Module1::CInt;
using Module1::CIntReader;
using platform::InputFile;
using platform::RuntimeError;
using platform::testing::ErrorOf;
using platform::testing::Put;

namespace {

// Bytes the process has read so far, as the kernel counts them.
qint64 BytesRead()
{
    // The counter rchar takes in what read calls returned, from the disk or the cache alike, so
    // the difference of two calls measures the reading done between them. Without the file or the
    // line the result is -1.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace

class TestConversion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cint_data();
    void cint();
    void reader_data();
    void reader();
    // A line of lang.dat read straight into the conversion, as LireLangue reads it.
    void lineInputToReader_data();
    void lineInputToReader();
    void lineInputToReader_stopsEarlyInAHugeFile();
};

// Each row gives a value and an error number, the value being a filler 0 where an error is
// expected. Here 13 goes with text that is no number and 6 with a number outside -32768 to 32767.
void TestConversion::cint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // when error is 0
    QTest::addColumn<int>("error");

    QTest::newRow("printed 1") << " 1 " << 1 << 0;
    QTest::newRow("bare digit") << "7" << 7 << 0;
    QTest::newRow("blanks and tabs around") << " \t  42\t " << 42 << 0;
    QTest::newRow("plus sign") << "+5" << 5 << 0;
    QTest::newRow("minus sign") << "-3" << -3 << 0;
    QTest::newRow("minus zero") << "-0" << 0 << 0;
    QTest::newRow("leading zeros") << "0007" << 7 << 0;
    QTest::newRow("upper bound") << "32767" << 32767 << 0;
    QTest::newRow("lower bound") << "-32768" << -32768 << 0;
    QTest::newRow("many leading zeros stay in range") << QString(40, QLatin1Char('0')) + "12" << 12 << 0;

    // Halves go to the even neighbour: 2.5 lies between 2 and 3 and gives 2, -3.5 between -4 and
    // -3 and gives -4. A digit past the half settles it, so 2.500001 gives 3.
    QTest::newRow("0.5 to even 0") << "0.5" << 0 << 0;
    QTest::newRow("1.5 to even 2") << "1.5" << 2 << 0;
    QTest::newRow("2.5 to even 2") << "2.5" << 2 << 0;
    QTest::newRow("-2.5 to even -2") << "-2.5" << -2 << 0;
    QTest::newRow("-3.5 to even -4") << "-3.5" << -4 << 0;
    QTest::newRow("just above a half") << "2.500001" << 3 << 0;
    QTest::newRow("just below a half") << "2.4999" << 2 << 0;
    QTest::newRow("half with trailing zeros") << "2.5000" << 2 << 0;
    QTest::newRow("fraction without whole part") << ".7" << 1 << 0;
    QTest::newRow("point without fraction") << "3." << 3 << 0;
    QTest::newRow("rounds down into range") << "32767.4" << 32767 << 0;
    // -32768.5 ties between -32769 and -32768, and the even one is in range; 32767.5 below ties to
    // the even 32768, which is not.
    QTest::newRow("rounds to even inside range") << "-32768.5" << -32768 << 0;

    QTest::newRow("empty") << "" << 0 << 13;
    QTest::newRow("blank") << "   " << 0 << 13;
    QTest::newRow("letters") << "abc" << 0 << 13;
    QTest::newRow("digit then letters") << "1abc" << 0 << 13;
    QTest::newRow("sign alone") << "-" << 0 << 13;
    QTest::newRow("point alone") << "." << 0 << 13;
    QTest::newRow("blank inside") << "1 2" << 0 << 13;
    QTest::newRow("two signs") << "--1" << 0 << 13;
    QTest::newRow("two points") << "1.2.3" << 0 << 13;
    QTest::newRow("comma as decimal mark") << "1,5" << 0 << 13;
    QTest::newRow("exponent") << "1e2" << 0 << 13;
    // The NUL is added as a QChar, since a string made from a plain literal would end before it.
    QTest::newRow("NUL after digit") << QStringLiteral("1") + QChar(0) << 0 << 13;
    QTest::newRow("non-ASCII digit") << QString(QChar(0x0661)) << 0 << 13;
    QTest::newRow("line break") << "1\n" << 0 << 13;

    QTest::newRow("one above") << "32768" << 0 << 6;
    QTest::newRow("one below") << "-32769" << 0 << 6;
    QTest::newRow("rounds up out of range") << "32767.5" << 0 << 6;
    QTest::newRow("huge") << "99999999999999999999999" << 0 << 6;
    QTest::newRow("long run of digits") << QString(100000, QLatin1Char('9')) << 0 << 6;
    // The letter is found though 99999 is already out of range: in CInt bad text wins over size,
    // in the reader it does not.
    QTest::newRow("too large and not a number") << "99999x" << 0 << 13;
}

void TestConversion::cint()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, error);
    try {
        const int result = CInt(text);
        // An expected error that was not raised fails here; one raised on a row without error
        // fails below, as its number is not 0.
        QVERIFY2(error == 0, qPrintable(QStringLiteral("expected error %1, got %2").arg(error).arg(result)));
        QCOMPARE(result, value);
    } catch (const RuntimeError& e) {
        QCOMPARE(e.Number(), error);
    }
}

void TestConversion::reader_data()
{
    cint_data();
}

// Fed one character at a time, the reader gives what CInt gives; the one difference
// allowed is a whole part already too large, which fails as an overflow at once.
void TestConversion::reader()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, error);
    // The row is known by its name, so renaming it in cint_data must be done here too.
    if (QByteArray(QTest::currentDataTag()) == "too large and not a number")
        error = RuntimeError::Overflow;
    CIntReader reader;
    qsizetype fed = 0;
    while (fed < text.size() && reader.Add(text[fed]))
        ++fed;
    // Once settled, more text changes nothing.
    if (fed < text.size())
        QVERIFY(!reader.Add(QLatin1Char('1')));
    try {
        const int result = reader.Value();
        QVERIFY2(error == 0, qPrintable(QStringLiteral("expected error %1, got %2").arg(error).arg(result)));
        QCOMPARE(result, value);
        // A valid text must be taken to its end, not just give the right number from its
        // beginning.
        QCOMPARE(fed, text.size());
    } catch (const RuntimeError& e) {
        QCOMPARE(e.Number(), error);
    }
}

void TestConversion::lineInputToReader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("value"); // when error is 0
    QTest::addColumn<int>("error");
    QTest::newRow("printed 1") << QByteArray(" 1 \r\n 2 \r\n") << 1 << 0;
    QTest::newRow("lone CR ends the line") << QByteArray("2\r1") << 2 << 0;
    QTest::newRow("lone LF ends the line") << QByteArray("-3\nabc") << -3 << 0;
    QTest::newRow("no line break") << QByteArray("  7") << 7 << 0;
    QTest::newRow("line longer than one read") << QByteArray(10000, ' ') + "5" + QByteArray(10000, ' ') << 5 << 0;
    QTest::newRow("zeros in front over several reads") << QByteArray(10000, '0') + "12\r\n" << 12 << 0;
    // No line at all and an empty line are told apart: 62 for the first, 13 for the second, as for
    // "" in cint_data.
    QTest::newRow("empty file") << QByteArray() << 0 << 62;
    QTest::newRow("empty first line") << QByteArray("\r\n1") << 0 << 13;
    QTest::newRow("Latin-1 letter") << QByteArray("1\xe9") << 0 << 13;
    QTest::newRow("too many digits") << QByteArray("123456\r\n") << 0 << 6;
}

void TestConversion::lineInputToReader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, value);
    QFETCH(int, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    QVERIFY(Put(path, bytes));
    int got = 0;
    const int raised = ErrorOf([&] {
        InputFile file(path);
        CIntReader reader;
        // LineInput stops asking once Add returns false. Value is called only after Close, so a
        // conversion error is raised with the file already closed.
        file.LineInput([&reader](QChar c) { return reader.Add(c); });
        file.Close();
        got = reader.Value();
    });
    QCOMPARE(raised, error);
    if (!error)
        QCOMPARE(got, value);
}

void TestConversion::lineInputToReader_stopsEarlyInAHugeFile()
{
    // 1 GiB, mostly a hole: digits first, so the outcome is known after six of them.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.dat"));
    QVERIFY(Put(path, QByteArray(1 << 20, '9')));
    QVERIFY(QFile::resize(path, qint64(1) << 30));
    const qint64 before = BytesRead();
    QVERIFY(before >= 0);
    const int raised = ErrorOf([&] {
        InputFile file(path);
        CIntReader reader;
        file.LineInput([&reader](QChar c) { return reader.Add(c); });
        file.Close();
        reader.Value();
    });
    QCOMPARE(raised, int(RuntimeError::Overflow));
    const qint64 read = BytesRead() - before;
    // 65,536 bytes is a sixteenth of the nines alone, so reading on to the end of the digits would
    // fail too.
    QVERIFY2(read < 64 * 1024, qPrintable(QString::number(read)));
}

QTEST_APPLESS_MAIN(TestConversion)
#include "tst_conversion.moc"
