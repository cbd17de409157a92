#include "platform/session/Display.h"
#include "platform/session/StartEnvironment.h"
#include "platform/session/ToolkitMessages.h"
#include "startup/CommandLine.h"
#include "startup/Langue.h"
#include "startup/StartMessages.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Before anything opens a file or a socket, which could otherwise land on them.
    platform::OpenStandardDescriptors();
    if (const std::optional<int> status = AnswerCommandLine(argc, argv))
        return *status;
    for (const platform::SetAside& dropped : platform::DropUnusableToolkitSizes())
        std::fprintf(stderr, "%s\n", qPrintable(IgnoredValueLine(dropped)));
    platform::RefuseSessionBusAutolaunch();
    // Picks X or Wayland before Qt starts, so Qt has nothing to warn about.
    platform::DisplayChoice display = platform::ChooseDisplay();
    if (display.Problem != platform::DisplayProblem::None) {
        std::fprintf(stderr, "%s\n", qPrintable(DisplayProblemLine(display)));
        return 1;
    }
    // Read while the toolkit connects to the display; waited for before any font. Started
    // only now that the environment is settled: the thread reads it, and a variable added
    // meanwhile can move the whole environment under it (a crash in getenv).
    platform::FontConfigurationLoad fonts;
    // The command line is answered above: the toolkit sees the program name and the platform
    // chosen. Given as an argument, not in QT_QPA_PLATFORM, so that what the program starts (the
    // mail program) gets the environment the user gave.
    char name[] = "quillmark";
    char option[] = "-platform";
    char* arguments[] = {argc > 0 && argv[0] ? argv[0] : name, option, display.Platform.data(), nullptr};
    int count = display.Platform.isEmpty() ? 1 : 3;
    // A toolkit message that would end the start is one line of ours; the others wait until
    // the start is through, and go out unchanged, unless such a message ends it.
    platform::HoldToolkitMessages([platform = display.Platform](const QString& message) {
        return ToolkitStoppedLine(platform, message).toLocal8Bit();
    });
    QApplication app(count, arguments);
    // Qt holds its own connection now: the check's may go without the server resetting.
    display.Connection.reset();
    fonts.Wait();
    // Ties the windows to the desktop entry where the window system asks for it
    // (Wayland); under X11 the entry matches the window class, "quillmark".
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillmark.Quillmark"));
    // The chooser's load runs as it is shown; with a language remembered it opens
    // the main window instead and is never drawn.
    (new Langue)->show();
    // The first window is made by now (a platform without a screen fails there); the first
    // turn of the event loop ends the start.
    QTimer::singleShot(0, &app, [] { platform::ReleaseToolkitMessages(); });
    return app.exec();
}
