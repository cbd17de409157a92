#pragma once
// Display: picks, before any window system is touched, the one the program will run on, so
// Qt neither warns about nor aborts on a platform it cannot use, or tells why none, for the
// caller to say. A reachable X server (XWayland included) comes first, then Wayland.

#include <QByteArray>
#include <QStringList>

#include <memory>

namespace platform {

enum class DisplayProblem {
    None,
    NoDisplay,                 // no display is set (DISPLAY is empty, and no Wayland session)
    Unreachable,               // Name: the X display that cannot be connected to
    Silent,                    // Name: the X display that took the connection but did not answer in time
    NoScreen,                  // Name: the X display whose server has no such screen
    WaylandWithoutPlugin,      // Name: the Wayland display that answers, with Qt's Wayland plugin missing
    NamedWaylandWithoutPlugin, // QT_QPA_PLATFORM asks for Wayland, and Qt's Wayland plugin is missing
    WaylandUnreachable,        // Name: the Wayland display QT_QPA_PLATFORM asks for, which does not answer
    WaylandSilent,             // Name: the Wayland display that took no connection or did not answer in time
    NoPlatformPlugin,          // Name: the platform QT_QPA_PLATFORM names, which no installed plugin provides
};

// How long an X server, or a Wayland compositor, is given to answer.
inline constexpr int kDisplayAnswerSeconds = 5;

struct DisplayChoice {
    QByteArray Platform; // the platform the toolkit is to start on (its -platform), with any options
    DisplayProblem Problem = DisplayProblem::None;
    QByteArray Name;     // the display or platform the problem is about
    // The check's own X connection, if it made one: keep it until the application
    // object is constructed. The last client leaving makes an X server reset, and a
    // connection the toolkit makes meanwhile fails with an abort.
    std::shared_ptr<void> Connection;
};

// Reads the environment and tries the displays; changes nothing. A Wayland session alone
// runs natively when Qt's Wayland plugin is installed.
DisplayChoice ChooseDisplay();

// Where the platform plugins are looked for, in place of Qt's folders; empty: Qt's again.
void SetPlatformPluginFoldersForTesting(const QStringList& folders);

} // namespace platform
