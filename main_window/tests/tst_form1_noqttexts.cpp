// The main window where Qt has no translations: this program's Qt reads the qt.conf built into
// it, which puts them in a folder that does not exist. Qt's own texts stay in English, and the
// window's own follow the language as always.
#include "catalogue/Module1.h"
#include "main_window/Form1.h"
#include "platform/testing/LanguageRows.h"

#include <QAction>
#include <QLabel>
#include <QLibraryInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

#include "QtTexts.h"

class TestForm1NoQtTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void qtTexts_stayEnglish_data();
    void qtTexts_stayEnglish();
};

void TestForm1NoQtTexts::initTestCase()
{
    QVERIFY2(!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
             qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
}

void TestForm1NoQtTexts::qtTexts_stayEnglish_data()
{
    QTest::addColumn<QList<int>>("langues"); // at the load, then each chosen from the menu
    QTest::addColumn<QString>("example");    // Label2, the window's own text
    QTest::newRow("French") << QList<int>{1} << "Exemple";
    QTest::newRow("English, then French") << QList<int>{2, 1} << "Exemple";
    QTest::newRow("French, then English") << QList<int>{1, 2} << "Example";
}

void TestForm1NoQtTexts::qtTexts_stayEnglish()
{
    QFETCH(QList<int>, langues);
    QFETCH(QString, example);
    Module1::LangueActive = qint16(langues.first());
    QPointer<Form1> form = new Form1;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTRY_VERIFY(form->findChild<QPlainTextEdit*>(QStringLiteral("LblDescription")));
    for (int langue : langues.mid(1))
        form->findChild<QAction*>(QLatin1String(langue == 1 ? "mnufrancais" : "mnuenglish"))->trigger();
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("Label2"))->text(), example);
    QCOMPARE(QtTexts(form), (QStringList{"&Copy", "Select All", "Cancel"}));
    delete form.data();
}

QTEST_MAIN(TestForm1NoQtTexts)
#include "tst_form1_noqttexts.moc"
