// An installed program keeps lang.dat in the user's settings folder, never in its
// prefix: the chooser's whole road with a program folder laid out as an installed bin.
#include "catalogue/Module1.h"
#include "platform/App.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TopLevels.h"
#include "platform/testing/ScopedEnv.h"
#include "platform/testing/Unprivileged.h"
#include "startup/Langue.h"
#include "startup/PreferenceFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using Module1::CheminFichierLangue;
using Module1::LangueActive;
using platform::App;
using platform::testing::ScopedEnv;
using platform::testing::Bytes;
using platform::testing::Entries;
using platform::testing::Put;

namespace {


QMainWindow* TheForm1()
{
    return platform::testing::TheOnly<QMainWindow>("Form1");
}

int Mode(const QString& path)
{
    return int(QFileInfo(path).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                 | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                                 | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
}

const int OwnerOnly = int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

} // namespace

class TestInstalledLangue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void path_data();
    void path();
    void chooser_remembersInTheUserFolderOnly();
    void chooser_withoutHome_opensForm1AndWarns();

private:
    // A prefix in the temporary folder: bin/ (the program's folder) and the installed data.
    void layOutPrefix(bool installed);
    QString prefix() const { return m_dir->filePath(QStringLiteral("prefix")); }
    QString bin() const { return prefix() + QStringLiteral("/bin"); }
    QString home() const { return m_dir->filePath(QStringLiteral("home")); }
    QPointer<QWidget> start();

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestInstalledLangue::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(home()));
    LangueActive = 0;
}

void TestInstalledLangue::cleanup()
{
    platform::testing::DeleteTopLevels({"Form1", "Langue"});
    App::SetPathForTesting(QString());
    m_dir.reset();
}

void TestInstalledLangue::layOutPrefix(bool installed)
{
    QVERIFY(QDir().mkpath(bin()));
    App::SetPathForTesting(bin());
    if (installed) {
        const QString marker = QDir::cleanPath(bin() + QLatin1Char('/') + QStringLiteral(QUILLMARK_INSTALLED_MARKER));
        QVERIFY(marker.startsWith(prefix() + QLatin1Char('/')));
        QVERIFY(QDir().mkpath(QFileInfo(marker).path()));
        QVERIFY(Put(marker, "[Desktop Entry]\n"));
    }
}

QPointer<QWidget> TestInstalledLangue::start()
{
    QPointer<QWidget> langue = new Langue;
    langue->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return langue;
}

void TestInstalledLangue::path_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("xdg"); // "-" unset, "abs" a folder of the test's own
    QTest::addColumn<QString>("homeVariable"); // "-" unset, "abs" the test's home
    QTest::addColumn<QString>("expected"); // from the temporary folder; "bin", "home", "xdg"

    QTest::newRow("XDG_CONFIG_HOME set") << true << "abs" << "abs" << "xdg/quillmark/lang.dat";
    QTest::newRow("XDG_CONFIG_HOME unset") << true << "-" << "abs" << "home/.config/quillmark/lang.dat";
    QTest::newRow("XDG_CONFIG_HOME empty") << true << "" << "abs" << "home/.config/quillmark/lang.dat";
    QTest::newRow("XDG_CONFIG_HOME relative") << true << "config" << "abs" << "home/.config/quillmark/lang.dat";
    QTest::newRow("portable copy, XDG_CONFIG_HOME set") << false << "abs" << "abs" << "prefix/bin/lang.dat";
}

void TestInstalledLangue::path()
{
    QFETCH(bool, installed);
    QFETCH(QString, xdg);
    QFETCH(QString, homeVariable);
    QFETCH(QString, expected);
    layOutPrefix(installed);
    const auto value = [this](const QString& v, const char* folder) -> std::optional<QByteArray> {
        if (v == QLatin1String("-"))
            return std::nullopt;
        if (v == QLatin1String("abs"))
            return QFile::encodeName(m_dir->filePath(QLatin1String(folder)));
        return v.toUtf8();
    };
    ScopedEnv xdgEnv("XDG_CONFIG_HOME", value(xdg, "xdg"));
    ScopedEnv homeEnv("HOME", value(homeVariable, "home"));

    const QString path = CheminFichierLangue();
    QCOMPARE(path, m_dir->filePath(expected));
    // Installed, the folder is there for the write that follows, for this user alone.
    if (installed)
        QCOMPARE(Mode(QFileInfo(path).path()), OwnerOnly);
    QVERIFY(!QFileInfo::exists(path));
}

void TestInstalledLangue::chooser_remembersInTheUserFolderOnly()
{
    if (platform::testing::RanAgainUnprivileged())
        return;
    layOutPrefix(true);
    ScopedEnv xdgEnv("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv homeEnv("HOME", QFile::encodeName(home()));
    const QString file = home() + QStringLiteral("/.config/quillmark/lang.dat");
    const QStringList prefixBefore = Entries(bin());

    QPointer<QWidget> langue = start();
    QVERIFY(langue && langue->isVisible());
    QCOMPARE(Bytes(file), QByteArray(" 0 \r\n"));
    QCOMPARE(Mode(home() + QStringLiteral("/.config")), OwnerOnly);
    QCOMPARE(Mode(home() + QStringLiteral("/.config/quillmark")), OwnerOnly);

    QTest::mouseClick(langue->findChild<QCheckBox*>(QStringLiteral("Check1")), Qt::LeftButton);
    QTest::mouseClick(langue->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(langue.isNull());
    QVERIFY(TheForm1() && TheForm1()->isVisible());
    QVERIFY(!TheForm1()->findChild<QMessageBox*>(QStringLiteral("AvertissementLangue")));
    QCOMPARE(Bytes(file), QByteArray(" 2 \r\n"));
    QCOMPARE(Entries(home() + QStringLiteral("/.config/quillmark")), QStringList{"lang.dat"});

    // The next start opens the main window in English at once.
    delete TheForm1();
    LangueActive = 0;
    langue = start();
    QVERIFY(langue.isNull());
    QVERIFY(TheForm1() && TheForm1()->isVisible());
    QCOMPARE(LangueActive, qint16(2));
    QVERIFY(!TheForm1()->findChild<QAction*>(QStringLiteral("mnufrancais"))->isChecked());
    QCOMPARE(Entries(bin()), prefixBefore);
    QCOMPARE(Entries(prefix()), (QStringList{"bin", "share"}));
}

void TestInstalledLangue::chooser_withoutHome_opensForm1AndWarns()
{
    if (platform::testing::RanAgainUnprivileged())
        return;
    layOutPrefix(true);
    ScopedEnv xdgEnv("XDG_CONFIG_HOME", QByteArray("relative"));
    ScopedEnv homeEnv("HOME", std::nullopt);
    const bool nonexistentBefore = QFileInfo::exists(QStringLiteral("/nonexistent"));

    // Nothing can be created, so the chooser asks, as for any file that cannot be created.
    QPointer<QWidget> langue = start();
    QVERIFY(langue && langue->isVisible());
    QTest::mouseClick(langue->findChild<QCheckBox*>(QStringLiteral("Check1")), Qt::LeftButton);
    QTest::mouseClick(langue->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(TheForm1() && TheForm1()->isVisible());
    QCOMPARE(LangueActive, qint16(1));

    auto* box = TheForm1()->findChild<QMessageBox*>(QStringLiteral("AvertissementLangue"));
    QVERIFY(box);
    const QString text = box->text();
    QVERIFY2(text.startsWith(QStringLiteral("La langue n'a pas pu être mémorisée dans le fichier "
                                            "/nonexistent/.config/quillmark/lang.dat (")),
             qPrintable(text));
    if (!nonexistentBefore)
        QVERIFY(!QFileInfo::exists(QStringLiteral("/nonexistent")));
    QCOMPARE(Entries(bin()), QStringList());
    QCOMPARE(Entries(m_dir->path()), (QStringList{"home", "prefix"}));
}

QTEST_MAIN(TestInstalledLangue)
#include "tst_installed_langue.moc"
