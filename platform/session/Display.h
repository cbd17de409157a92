#pragma once
// Display: picks, before any window system is touched, the one the program will run
// on, so Qt neither warns about nor aborts on a platform it cannot use. A reachable
// X server (XWayland included) comes first; a Wayland session alone runs natively when
// Qt's Wayland plugin is installed; otherwise the caller prints one clear line.

#include <QByteArray>
#include <QString>

namespace platform {

struct DisplayChoice {
    QByteArray Platform; // what QT_QPA_PLATFORM must hold; empty: leave it as it is
    QString Problem;     // empty when the program can start, else one line for the user
};

// Reads the environment and tries the displays; changes nothing.
DisplayChoice ChooseDisplay();

// ChooseDisplay(), then sets QT_QPA_PLATFORM to the platform chosen. Returns the problem.
QString PrepareDisplay();

} // namespace platform
