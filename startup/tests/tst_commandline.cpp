// The built program's command line, run with no display at all: what each line prints,
// on which stream, and the exit status.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answer_data();
    void answer();
};

void TestCommandLine::answer_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output"); // standard output: "full" for /dev/full, "closed"; empty: a pipe
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // what the whole of each stream must match
    QTest::addColumn<QString>("err");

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

    QTest::newRow("--help") << QStringList{"--help"} << QString() << 0 << help << none;
    QTest::newRow("-h") << QStringList{"-h"} << QString() << 0 << help << none;
    QTest::newRow("--version") << QStringList{"--version"} << QString() << 0 << version << none;
    QTest::newRow("--version --help: the help") << QStringList{"--version", "--help"} << QString() << 0 << help << none;
    QTest::newRow("--bogus") << QStringList{"--bogus"} << QString() << 2 << none << refused("unknown option '--bogus'");
    QTest::newRow("-x") << QStringList{"-x"} << QString() << 2 << none << refused("unknown option '-x'");
    QTest::newRow("stray argument") << QStringList{"cheats.txt"} << QString() << 2 << none
                                    << refused("unexpected argument 'cheats.txt'");
    // Refused wherever the mistake stands: help is not given for a line with one.
    QTest::newRow("--help --bogus") << QStringList{"--help", "--bogus"} << QString() << 2 << none
                                    << refused("unknown option '--bogus'");
    QTest::newRow("stray --version") << QStringList{"stray", "--version"} << QString() << 2 << none
                                     << refused("unexpected argument 'stray'");
    QTest::newRow("--version=2") << QStringList{"--version=2"} << QString() << 2 << none
                                 << refused("unexpected value after '--version'");
    // The toolkit's options are not the program's.
    QTest::newRow("-platform offscreen") << QStringList{"-platform", "offscreen"} << QString() << 2 << none
                                         << refused("unknown option '-platform'");
    QTest::newRow("--platform=offscreen") << QStringList{"--platform=offscreen"} << QString() << 2 << none
                                          << refused("unknown option '--platform'");
    QTest::newRow("-reverse") << QStringList{"-reverse"} << QString() << 2 << none << refused("unknown option '-reverse'");
    // Where the help cannot be written, the program says so instead of exiting content.
    QTest::newRow("--help to a full disk") << QStringList{"--help"} << QStringLiteral("full") << 1 << none
                                           << QStringLiteral("^quillmark: cannot write to standard output: .+\\n\\z");
    // Closed, it holds /dev/null by the time the answer is written, where a write succeeds.
    const QString closed = QStringLiteral("^quillmark: cannot write to standard output: %1\\n\\z")
                               .arg(QRegularExpression::escape(QString::fromLocal8Bit(std::strerror(EBADF))));
    QTest::newRow("--help to a closed output") << QStringList{"--help"} << QStringLiteral("closed") << 1 << none << closed;
    QTest::newRow("--version to a closed output") << QStringList{"--version"} << QStringLiteral("closed") << 1 << none
                                                  << closed;
    // Nothing to answer: the program goes on to the display, which is missing here.
    QTest::newRow("no argument") << QStringList() << QString() << 1 << none << display;
    QTest::newRow("-- alone") << QStringList{"--"} << QString() << 1 << none << display;
}

void TestCommandLine::answer()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QTemporaryDir runtime; // holds no Wayland socket
    QVERIFY(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    QProcess program;
    program.setProcessEnvironment(environment);
    if (output == QLatin1String("full"))
        program.setStandardOutputFile(QStringLiteral("/dev/full"));
    if (output == QLatin1String("closed"))
        program.start(QStringLiteral("sh"), QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" >&-"),
                                                        QStringLiteral(QUILLMARK_PROGRAM)} + arguments);
    else
        program.start(QStringLiteral(QUILLMARK_PROGRAM), arguments);
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program did not stop by itself");
    }
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(QRegularExpression(out).match(stdOut).hasMatch(), qPrintable(QStringLiteral("stdout: ") + stdOut));
    QVERIFY2(QRegularExpression(err).match(stdErr).hasMatch(), qPrintable(QStringLiteral("stderr: ") + stdErr));
    QCOMPARE(program.exitCode(), status);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
