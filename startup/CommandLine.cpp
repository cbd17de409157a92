#include "startup/CommandLine.h"

#include "platform/session/StartEnvironment.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

// The words are English whatever the user's language: that is chosen (or read from
// lang.dat) only once the display is up, after the command line has been answered.

namespace {

const char* const Program = "quillmark";

int Refuse(const QString& what)
{
    std::fprintf(stderr, "%s: %s; try '%s --help'\n", Program, qPrintable(what), Program);
    return 2;
}

int Answer(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    // A standard output closed at entry now holds /dev/null, where any write succeeds.
    const bool closed = platform::WasClosedAtStart(STDOUT_FILENO);
    if (closed || std::fputs(bytes.constData(), stdout) < 0 || std::fflush(stdout) != 0) {
        const int error = closed ? EBADF : errno;
        std::fprintf(stderr, "%s: cannot write to standard output: %s\n", Program, std::strerror(error));
        return 1;
    }
    return 0;
}

// The argument the user typed for an option the parser names without its dashes.
QString AsTyped(const QStringList& arguments, const QString& name)
{
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        QString bare = argument.section(QLatin1Char('='), 0, 0);
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        if (bare == name && argument.startsWith(QLatin1Char('-')))
            return argument.section(QLatin1Char('='), 0, 0);
    }
    return QStringLiteral("--") + name;
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, char* argv[])
{
    if (argc <= 1)
        return std::nullopt;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // No application object exists yet (the display is checked before QApplication),
    // so the parser's own --help and --version, which need one, are not used.
    QCommandLineParser parser;
    // Two long options and one short one: -platform reads as one unknown word, not as
    // the letters -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Opens a bilingual (French and English) reference of the Warcraft III cheat codes."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Display this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Output version information and exit."));
    parser.addOption(help);
    parser.addOption(version);

    // Any mistake wins over --help and --version, wherever it stands: a line that
    // asks for something the program does not take is refused as a whole.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return Refuse(QStringLiteral("unknown option '%1'").arg(AsTyped(arguments, unknown.first())));
        QString error = parser.errorText(); // such as a value given to --help
        if (error.endsWith(QLatin1Char('.')))
            error.chop(1);
        if (!error.isEmpty())
            error[0] = error[0].toLower();
        return Refuse(error);
    }
    if (!parser.positionalArguments().isEmpty())
        return Refuse(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    if (parser.isSet(help)) {
        // The parser's usage line names the program through the application object.
        const QString options = parser.helpText().section(QLatin1Char('\n'), 1);
        return Answer(QStringLiteral("Usage: %1 [options]\n").arg(QLatin1String(Program)) + options);
    }
    if (parser.isSet(version))
        return Answer(QStringLiteral("Quillmark " QUILLMARK_VERSION "\n"));
    return std::nullopt; // only "--"
}
