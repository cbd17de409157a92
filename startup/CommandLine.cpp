#include "startup/CommandLine.h"

#include "platform/session/StartEnvironment.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

// The language is the locale's, read from the environment: the one the user picks in the
// program (or lang.dat) is known only once the display is up, after the command line has
// been answered.

namespace {

const char* const Program = "quillmark";

// Each language's words of the command line, UTF-8.
struct CommandLineTexts {
    const char* Usage; // %1 the program
    const char* Description;
    const char* OptionsHeading;
    const char* HelpOption;
    const char* VersionOption;
    const char* Refusal;         // %1 the program, %2 the mistake
    const char* UnknownOption;   // %1 as typed
    const char* UnexpectedValue; // %1 the option as typed
    const char* UnexpectedArgument;
    const char* CannotWrite; // %1 the program; the system's reason follows
};

const CommandLineTexts TextsFR = {
    "Utilisation : %1 [options]",
    "Ouvre un aide-mémoire bilingue (français et anglais) des codes de triche de Warcraft III.",
    "Options :",
    "Affiche cette aide et quitte.",
    "Affiche la version du programme et quitte.",
    "%1 : %2 ; essayez « %1 --help »",
    "option inconnue « %1 »",
    "valeur inattendue après « %1 »",
    "argument inattendu « %1 »",
    "%1 : impossible d'écrire sur la sortie standard : ",
};

const CommandLineTexts TextsEN = {
    "Usage: %1 [options]",
    "Opens a bilingual (French and English) reference of the Warcraft III cheat codes.",
    "Options:",
    "Display this help and exit.",
    "Output version information and exit.",
    "%1: %2; try '%1 --help'",
    "unknown option '%1'",
    "unexpected value after '%1'",
    "unexpected argument '%1'",
    "%1: cannot write to standard output: ",
};

QString Text(const char* words)
{
    return QString::fromUtf8(words);
}

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty names the language
// of messages, as the C library reads them: language[_territory][.codeset][@modifier].
bool MessagesInFrench()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* name = std::getenv(variable);
        if (name && *name)
            return std::strcspn(name, "_.@") == 2 && std::strncmp(name, "fr", 2) == 0;
    }
    return false;
}

// The text in the character set of the locale's LC_CTYPE; nothing when one of its
// characters has no place there. Qt's toLocal8Bit writes UTF-8 whatever the locale says.
std::optional<QByteArray> InLocaleCharset(const QString& text)
{
    const std::wstring wide = text.toStdWString();
    const std::size_t length = std::wcstombs(nullptr, wide.c_str(), 0);
    if (length == static_cast<std::size_t>(-1))
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(length), Qt::Uninitialized);
    std::wcstombs(bytes.data(), wide.c_str(), length + 1);
    return bytes;
}

// What `say` makes of the user's language's table, as bytes for the terminal. French
// stays French in a Latin-1 locale; a locale whose set cannot hold its accents (ASCII,
// which is also what a locale not installed on the machine reads as) gets English. Every
// answer ends the program, so the locale set here meets nothing of the windows.
template <typename Say>
QByteArray Words(Say say, bool* french = nullptr)
{
    if (MessagesInFrench()) {
        std::setlocale(LC_CTYPE, "");
        if (const std::optional<QByteArray> bytes = InLocaleCharset(say(TextsFR))) {
            if (french)
                *french = true;
            return *bytes;
        }
    }
    return say(TextsEN).toLocal8Bit();
}

int Refuse(const char* CommandLineTexts::*mistake, const QString& what)
{
    const QByteArray line = Words([&](const CommandLineTexts& texts) {
        return Text(texts.Refusal).arg(QLatin1String(Program), Text(texts.*mistake).arg(what));
    });
    std::fprintf(stderr, "%s\n", line.constData());
    return 2;
}

// A mistake of the parser's own wording, which it gives in English only.
int RefuseAsParserSays(QString error)
{
    if (error.endsWith(QLatin1Char('.')))
        error.chop(1);
    if (!error.isEmpty())
        error[0] = error[0].toLower();
    std::fprintf(stderr, "%s: %s; try '%s --help'\n", Program, qPrintable(error), Program);
    return 2;
}

template <typename Say>
int Answer(Say say)
{
    bool french = false;
    const QByteArray bytes = Words(say, &french);
    // A standard output closed at entry now holds /dev/null, where any write succeeds.
    const bool closed = platform::WasClosedAtStart(STDOUT_FILENO);
    if (closed || std::fputs(bytes.constData(), stdout) < 0 || std::fflush(stdout) != 0) {
        const int error = closed ? EBADF : errno;
        const QByteArray line = Words([](const CommandLineTexts& texts) {
            return Text(texts.CannotWrite).arg(QLatin1String(Program));
        });
        // The system's reason in the same language, where the C library has it.
        if (french)
            std::setlocale(LC_MESSAGES, "");
        std::fprintf(stderr, "%s%s\n", line.constData(), std::strerror(error));
        return 1;
    }
    return 0;
}

// The first of the options `names` (without their dashes) given before any "--", as typed
// up to its '='; with `valued`, only one given a value ("--help=x"), which none of them
// takes. Empty when there is none.
QString AsTyped(const QStringList& arguments, const QStringList& names, bool valued)
{
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        const QString typed = argument.section(QLatin1Char('='), 0, 0);
        QString bare = typed;
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        if (argument.startsWith(QLatin1Char('-')) && names.contains(bare)
            && (!valued || argument.contains(QLatin1Char('='))))
            return typed;
    }
    return QString();
}

const QStringList HelpNames{QStringLiteral("h"), QStringLiteral("help")};
const QString VersionName = QStringLiteral("version");

QString HelpText(const CommandLineTexts& texts)
{
    QCommandLineParser parser;
    parser.addOption(QCommandLineOption(HelpNames, Text(texts.HelpOption)));
    parser.addOption(QCommandLineOption(VersionName, Text(texts.VersionOption)));
    // The parser lays out the options' lines; the lines above them are ours: its usage line
    // names the program through the application object, and its heading is in English.
    const QString help = parser.helpText();
    const QString rows = help.mid(help.indexOf(QLatin1String("\n  ")) + 1);
    return Text(texts.Usage).arg(QLatin1String(Program)) + QLatin1Char('\n') + Text(texts.Description)
        + QLatin1String("\n\n") + Text(texts.OptionsHeading) + QLatin1Char('\n') + rows;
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
    const QCommandLineOption help(HelpNames);
    const QCommandLineOption version(VersionName);
    parser.addOption(help);
    parser.addOption(version);

    // Any mistake wins over --help and --version, wherever it stands: a line that
    // asks for something the program does not take is refused as a whole.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // The parser names it without its dashes.
            const QString typed = AsTyped(arguments, {unknown.first()}, false);
            return Refuse(&CommandLineTexts::UnknownOption, typed.isEmpty() ? QStringLiteral("--") + unknown.first() : typed);
        }
        const QString valued = AsTyped(arguments, HelpNames + QStringList{VersionName}, true);
        if (!valued.isEmpty())
            return Refuse(&CommandLineTexts::UnexpectedValue, valued);
        return RefuseAsParserSays(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty())
        return Refuse(&CommandLineTexts::UnexpectedArgument, parser.positionalArguments().first());
    if (parser.isSet(help))
        return Answer(HelpText);
    if (parser.isSet(version))
        return Answer([](const CommandLineTexts&) { return QStringLiteral("Quillmark " QUILLMARK_VERSION "\n"); });
    return std::nullopt; // only "--"
}
