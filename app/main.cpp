#include "app/StartMessages.h"
#include "platform/Display.h"
#include "platform/Fonts.h"
#include "printing/PreviewWarmUp.h"
#include "program_icon/ProgramIcon.h"
#include "startup/Langue.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Read while the display is checked and connected to; waited for before any font.
    platform::FontConfigurationLoad fonts;
    // Picks X or Wayland before Qt starts, so Qt has nothing to warn about.
    platform::DisplayChoice display = platform::PrepareDisplay();
    if (display.Problem != platform::DisplayProblem::None) {
        std::fprintf(stderr, "%s\n", qPrintable(DisplayProblemLine(display)));
        return 1;
    }
    // Quillmark takes no command line: the toolkit sees the program name only.
    int arguments = argc > 0 ? 1 : 0;
    QApplication app(arguments, argv);
    // Qt holds its own connection now: the check's may go without the server resetting.
    display.Connection.reset();
    fonts.Wait();
    Module1::PrepareProgramIcon();
    // Ties the windows to the desktop entry where the window system asks for it
    // (Wayland); under X11 the entry matches the window class, "quillmark".
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillmark.Quillmark"));
    // The chooser's load runs as it is shown; with a language remembered it opens
    // the main window instead and is never drawn.
    (new Langue)->show();
    WarmUpPreviewAfterFirstFrame();
    return app.exec();
}
