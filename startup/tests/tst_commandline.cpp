// The built program's command line, run with no display at all: what each line prints,
// on which stream, in which language and character set, and the exit status.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void answer_data();
    void answer();

private:
    QTemporaryDir m_locales; // LOCPATH: the machine need not have a French locale installed
};

void TestCommandLine::initTestCase()
{
    QVERIFY(m_locales.isValid());
    // name, source, character set; fr_BE is left out, as a locale the machine lacks. The C
    // library falls back from fr_BE.UTF-8 to a locale named fr: that one has a folder of its own.
    QVERIFY(QDir(m_locales.path()).mkdir(QStringLiteral("bare")));
    const char* const locales[][3] = {{"fr_FR.UTF-8", "fr_FR", "UTF-8"},
                                      {"fr_CA.UTF-8", "fr_CA", "UTF-8"},
                                      {"bare/fr", "fr_FR", "UTF-8"},
                                      {"fr_FR.ISO-8859-1", "fr_FR", "ISO-8859-1"},
                                      // French locales, though not by the names the language is told by
                                      {"fr-FR", "fr_FR", "UTF-8"},
                                      {"fra_FR.UTF-8", "fr_FR", "UTF-8"}};
    for (const auto& locale : locales) {
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QLatin1String(locale[1]), QStringLiteral("-f"), QLatin1String(locale[2]),
                         m_locales.filePath(QLatin1String(locale[0]))});
        QVERIFY2(localedef.waitForFinished(60000) && localedef.exitStatus() == QProcess::NormalExit
                     && localedef.exitCode() == 0,
                 qPrintable(QStringLiteral("localedef %1: %2%3")
                                .arg(QLatin1String(locale[0]), localedef.errorString(),
                                     QString::fromLocal8Bit(localedef.readAllStandardError()))));
    }
}

void TestCommandLine::answer_data()
{
    // NAME=value of LC_ALL, LC_MESSAGES, LANG (none set otherwise), and LOCPATH as a folder of the
    // locales built here
    QTest::addColumn<QStringList>("locale");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output"); // standard output: "full" for /dev/full, "closed"; empty: a pipe
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // what the whole of each stream must match
    QTest::addColumn<QString>("err");
    QTest::addColumn<bool>("latin1"); // the streams are read as Latin-1 rather than UTF-8

    const QString none = QStringLiteral("^\\z");
    const QString help = QStringLiteral("^Usage: quillmark \\[options\\]\\n.+\\n\\n"
                                        "Options:\\n  -h, --help +\\S.*\\n  --version +\\S.*\\n\\z");
    const QString version = QStringLiteral("^Quillmark %1\\n\\z").arg(QRegularExpression::escape(QUILLMARK_VERSION));
    const auto refused = [](const char* what) {
        return QStringLiteral("^quillmark: %1; try 'quillmark --help'\\n\\z")
            .arg(QRegularExpression::escape(QLatin1String(what)));
    };
    // The display check's own line: the command line let the program start.
    const QString display = QStringLiteral("^[^\\n]+\\n\\z");

    QTest::newRow("--help") << QStringList() << QStringList{"--help"} << QString() << 0 << help << none << false;
    QTest::newRow("-h") << QStringList() << QStringList{"-h"} << QString() << 0 << help << none << false;
    QTest::newRow("--version") << QStringList() << QStringList{"--version"} << QString() << 0 << version << none << false;
    QTest::newRow("--version --help: the help") << QStringList() << QStringList{"--version", "--help"} << QString() << 0 << help << none << false;
    QTest::newRow("--bogus") << QStringList() << QStringList{"--bogus"} << QString() << 2 << none << refused("unknown option '--bogus'") << false;
    QTest::newRow("-x") << QStringList() << QStringList{"-x"} << QString() << 2 << none << refused("unknown option '-x'") << false;
    QTest::newRow("stray argument") << QStringList() << QStringList{"cheats.txt"} << QString() << 2 << none
                                    << refused("unexpected argument 'cheats.txt'") << false;
    // Refused wherever the mistake stands: help is not given for a line with one.
    QTest::newRow("--help --bogus") << QStringList() << QStringList{"--help", "--bogus"} << QString() << 2 << none
                                    << refused("unknown option '--bogus'") << false;
    QTest::newRow("stray --version") << QStringList() << QStringList{"stray", "--version"} << QString() << 2 << none
                                     << refused("unexpected argument 'stray'") << false;
    QTest::newRow("--version=2") << QStringList() << QStringList{"--version=2"} << QString() << 2 << none
                                 << refused("unexpected value after '--version'") << false;
    // The toolkit's options are not the program's.
    QTest::newRow("-platform offscreen") << QStringList() << QStringList{"-platform", "offscreen"} << QString() << 2 << none
                                         << refused("unknown option '-platform'") << false;
    QTest::newRow("--platform=offscreen") << QStringList() << QStringList{"--platform=offscreen"} << QString() << 2 << none
                                          << refused("unknown option '--platform'") << false;
    QTest::newRow("-reverse") << QStringList() << QStringList{"-reverse"} << QString() << 2 << none << refused("unknown option '-reverse'") << false;
    // Where the help cannot be written, the program says so instead of exiting content.
    QTest::newRow("--help to a full disk") << QStringList() << QStringList{"--help"} << QStringLiteral("full") << 1 << none
                                           << QStringLiteral("^quillmark: cannot write to standard output: .+\\n\\z") << false;
    // Closed, it holds /dev/null by the time the answer is written, where a write succeeds.
    const QString closed = QStringLiteral("^quillmark: cannot write to standard output: %1\\n\\z")
                               .arg(QRegularExpression::escape(QString::fromLocal8Bit(std::strerror(EBADF))));
    QTest::newRow("--help to a closed output") << QStringList() << QStringList{"--help"} << QStringLiteral("closed") << 1 << none << closed << false;
    QTest::newRow("--version to a closed output") << QStringList() << QStringList{"--version"} << QStringLiteral("closed") << 1 << none
                                                  << closed << false;
    // Nothing to answer: the program goes on to the display, which is missing here.
    QTest::newRow("no argument") << QStringList() << QStringList() << QString() << 1 << none << display << false;
    QTest::newRow("-- alone") << QStringList() << QStringList{"--"} << QString() << 1 << none << display << false;

    // In French where the locale's messages are: the first of LC_ALL, LC_MESSAGES and LANG that
    // is set and not empty, naming the language fr with or without a territory.
    const QString aide = QStringLiteral("^Utilisation : quillmark \\[options\\]\\n"
                                        "Ouvre un aide-mémoire bilingue \\(français et anglais\\) .+\\n\\n"
                                        "Options :\\n  -h, --help +Affiche cette aide et quitte\\.\\n"
                                        "  --version +Affiche .+ et quitte\\.\\n\\z");
    const auto refuse = [](const char* what) {
        return QStringLiteral("^quillmark : %1 ; essayez « quillmark --help »\\n\\z")
            .arg(QRegularExpression::escape(QString::fromUtf8(what)));
    };
    const QStringList help_ = {"--help"};
    const struct {
        const char* name;
        QStringList locale;
        bool french;
    } languages[] = {
        {"LANG fr_FR.UTF-8", {"LANG=fr_FR.UTF-8"}, true},
        {"LANG fr_CA.UTF-8", {"LANG=fr_CA.UTF-8"}, true},
        {"LANG fr", {"LANG=fr", "LOCPATH=bare"}, true},
        {"LC_MESSAGES fr over LANG", {"LC_MESSAGES=fr_FR.UTF-8", "LANG=C.UTF-8"}, true},
        {"LC_ALL fr over LC_MESSAGES", {"LC_ALL=fr_FR.UTF-8", "LC_MESSAGES=C.UTF-8"}, true},
        {"LC_ALL empty, LANG fr", {"LC_ALL=", "LANG=fr_FR.UTF-8"}, true},
        {"LC_ALL empty, LC_MESSAGES empty, LANG fr", {"LC_ALL=", "LC_MESSAGES=", "LANG=fr_FR.UTF-8"}, true},
        {"LC_ALL C.UTF-8 over LANG fr", {"LC_ALL=C.UTF-8", "LANG=fr_FR.UTF-8"}, false},
        {"LC_MESSAGES C.UTF-8 over LANG fr", {"LC_MESSAGES=C.UTF-8", "LANG=fr_FR.UTF-8"}, false},
        {"LANG C", {"LANG=C"}, false},
        {"LANG POSIX", {"LANG=POSIX"}, false},
        {"LANG en_US.UTF-8", {"LANG=en_US.UTF-8"}, false},
        // Not names of the language fr, though the machine has locales so named (french is the
        // C library's alias of fr_FR.ISO-8859-1).
        {"LANG french", {"LANG=french"}, false},
        {"LANG fr-FR", {"LANG=fr-FR"}, false},
        {"LANG fra_FR.UTF-8", {"LANG=fra_FR.UTF-8"}, false},
        // French messages, but a character set that holds no accent: ASCII, as in a locale
        // the machine lacks, gets English rather than broken letters.
        {"LC_MESSAGES fr, LANG C", {"LC_MESSAGES=fr_FR.UTF-8", "LANG=C"}, false},
        {"LANG fr_BE.UTF-8 not installed", {"LANG=fr_BE.UTF-8"}, false},
    };
    for (const auto& language : languages)
        QTest::newRow(qPrintable(QStringLiteral("--help, ") + QLatin1String(language.name)))
            << language.locale << help_ << QString() << 0 << (language.french ? aide : help) << none << false;

    const QStringList fr = {"LANG=fr_FR.UTF-8"};
    QTest::newRow("fr: --bogus") << fr << QStringList{"--bogus"} << QString() << 2 << none
                                 << refuse("option inconnue « --bogus »") << false;
    QTest::newRow("fr: -platform") << fr << QStringList{"-platform", "offscreen"} << QString() << 2 << none
                                   << refuse("option inconnue « -platform »") << false;
    QTest::newRow("fr: stray argument") << fr << QStringList{"cheats.txt"} << QString() << 2 << none
                                        << refuse("argument inattendu « cheats.txt »") << false;
    QTest::newRow("fr: --version=2") << fr << QStringList{"--version=2"} << QString() << 2 << none
                                     << refuse("valeur inattendue après « --version »") << false;
    QTest::newRow("fr: -h=2") << fr << QStringList{"-h=2"} << QString() << 2 << none
                              << refuse("valeur inattendue après « -h »") << false;
    // The first of them is named.
    QTest::newRow("--help=x --version=2") << QStringList() << QStringList{"--help=x", "--version=2"} << QString() << 2
                                          << none << refused("unexpected value after '--help'") << false;
    QTest::newRow("fr: --version") << fr << QStringList{"--version"} << QString() << 0 << version << none << false;
    QTest::newRow("fr: --help to a full disk") << fr << QStringList{"--help"} << QStringLiteral("full") << 1 << none
                                               << QStringLiteral("^quillmark : impossible d'écrire sur la sortie standard : .+\\n\\z")
                                               << false;
    // A French locale in Latin-1 gets its accents in Latin-1, a byte each.
    const QStringList latin1 = {"LC_ALL=fr_FR.ISO-8859-1"};
    QTest::newRow("--help, Latin-1") << latin1 << help_ << QString() << 0 << aide << none << true;
    QTest::newRow("Latin-1: --version=2") << latin1 << QStringList{"--version=2"} << QString() << 2 << none
                                          << refuse("valeur inattendue après « --version »") << true;
    QTest::newRow("Latin-1: --help to a full disk") << latin1 << QStringList{"--help"} << QStringLiteral("full") << 1
                                                    << none
                                                    << QStringLiteral("^quillmark : impossible d'écrire sur la sortie standard : .+\\n\\z")
                                                    << true;
}

void TestCommandLine::answer()
{
    QFETCH(QStringList, locale);
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(bool, latin1);

    QTemporaryDir runtime; // holds no Wayland socket
    QVERIFY(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "LC_ALL", "LC_MESSAGES",
                             "LC_CTYPE", "LANG", "LANGUAGE"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("LOCPATH"), m_locales.path());
    for (const QString& setting : locale) {
        const QString name = setting.section(QLatin1Char('='), 0, 0);
        const QString value = setting.section(QLatin1Char('='), 1);
        environment.insert(name, name == QLatin1String("LOCPATH") ? m_locales.filePath(value) : value);
    }
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    QProcess program;
    program.setProcessEnvironment(environment);
    if (output == QLatin1String("full"))
        program.setStandardOutputFile(QStringLiteral("/dev/full"));
    if (output == QLatin1String("closed"))
        program.start(QStringLiteral("sh"), QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" >&-"), QStringLiteral(QUILLMARK_PROGRAM)} + arguments);
    else
        program.start(QStringLiteral(QUILLMARK_PROGRAM), arguments);
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program did not stop by itself");
    }
    const auto read = [latin1](const QByteArray& bytes) {
        return latin1 ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
    };
    const QString stdOut = read(program.readAllStandardOutput());
    const QString stdErr = read(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(QRegularExpression(out).match(stdOut).hasMatch(), qPrintable(QStringLiteral("stdout: ") + stdOut));
    QVERIFY2(QRegularExpression(err).match(stdErr).hasMatch(), qPrintable(QStringLiteral("stderr: ") + stdErr));
    QCOMPARE(program.exitCode(), status);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
