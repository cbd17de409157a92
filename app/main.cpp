#include "platform/Display.h"
#include "platform/Fonts.h"
#include "startup/Langue.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Read while the display is checked and connected to; waited for before any font.
    platform::FontConfigurationLoad fonts;
    // Picks X or Wayland before Qt starts, so Qt has nothing to warn about.
    const QString problem = platform::PrepareDisplay();
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    // Quillmark takes no command line: the toolkit sees the program name only.
    int arguments = argc > 0 ? 1 : 0;
    QApplication app(arguments, argv);
    fonts.Wait();
    // Ties the windows to the desktop entry where the window system asks for it
    // (Wayland); under X11 the entry matches the window class, "quillmark".
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillmark.Quillmark"));
    // The chooser's load runs as it is shown; with a language remembered it opens
    // the main window instead and is never drawn.
    (new Langue)->show();
    return app.exec();
}
