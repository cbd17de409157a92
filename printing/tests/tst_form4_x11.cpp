// The print preview on a real X server: what a user's session shows on the console
// while reading, selecting, printing through the real Print dialog and closing.
#include "catalogue/Module1.h"
#include "platform/testing/ModalPoller.h"
#include "platform/testing/PdfText.h"
#include "printing/Form4.h"
#include "platform/testing/ConsoleMessages.h"
#include "platform/testing/LanguageRows.h"

#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using platform::testing::ModalPoller;

class TestForm4X11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void normalUse_printsNoWarnings_data();
    void normalUse_printsNoWarnings();
};

void TestForm4X11::normalUse_printsNoWarnings_data()
{
    platform::testing::AddLanguageRows("langue", 1, 2);
}

void TestForm4X11::normalUse_printsNoWarnings()
{
    QFETCH(int, langue);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("preview.pdf"));
    platform::testing::ConsoleMessages console;

    Module1::LangueActive = qint16(langue);
    Module1::RemplirTextes(qint16(langue));
    Form4::Printer().setOutputFileName(pdf);

    QPointer<Form4> form = new Form4;
    QString selected;
    bool printDialogSeen = false;
    ModalPoller preview(ModalPoller::Named(QStringLiteral("Form4")), [&](QWidget* w) {
        auto* pane = w->findChild<QTextEdit*>(QStringLiteral("RichTextBox1"));
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("the preview was never exposed");
        pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum() / 2);
        // Select with the mouse, as a user does, then print the selection.
        QWidget* view = pane->viewport();
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(10, 40));
        QTest::mouseMove(view, QPoint(200, 120));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(200, 120));
        selected = pane->textCursor().selectedText();
        ModalPoller printDialog([](QWidget* d) { return qobject_cast<QPrintDialog*>(d) != nullptr; },
                                [&](QWidget* d) {
                                    printDialogSeen = true;
                                    QTest::qWait(50);
                                    static_cast<QDialog*>(d)->accept();
                                });
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        w->resize(900, 650);
        QTest::qWait(50);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    });
    form->exec();
    QTRY_VERIFY(form.isNull());
    console.Stop();

    QVERIFY(preview.Seen());
    QVERIFY(printDialogSeen);
    QVERIFY(!selected.isEmpty());
    const auto printed = platform::testing::ReadPdf(pdf);
    QVERIFY(printed.read);
    QCOMPARE(platform::testing::WithoutBlanks(printed.text), platform::testing::WithoutBlanks(selected));
    QVERIFY2(console.isEmpty(), qPrintable(console.Text()));
}

QTEST_MAIN(TestForm4X11)
#include "tst_form4_x11.moc"
