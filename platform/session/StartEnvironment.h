#pragma once
// StartEnvironment: makes what the process inherited safe for the toolkit, before the
// application object exists: the standard descriptors open, a scale factor Qt can draw
// at, and no session bus autolaunched where there is none. Prints nothing; the caller words it.

#include <QByteArray>

namespace platform {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Call it before
// anything opens a file: a socket that took descriptor 2 would receive every warning.
void OpenStandardDescriptors();

inline constexpr double kSmallestScaleFactor = 0.25;
inline constexpr double kLargestScaleFactor = 8;

// Unsets a QT_SCALE_FACTOR that is set but is not a number from kSmallestScaleFactor to
// kLargestScaleFactor (Qt takes any number, and draws nothing or crashes on most), so the
// windows come at their normal scale. Returns the value it removed, else a null array.
QByteArray DropUnusableScaleFactor();

// Without a session bus address, sets one that connects nowhere, so that the toolkit's
// uses of the bus (accessibility, menus) make libdbus autolaunch no daemon that would
// outlive the program. An address the user gave is kept.
void RefuseSessionBusAutolaunch();

// Removes the address RefuseSessionBusAutolaunch() set, if it set one, so that what the
// program starts on the user's behalf from then on gets the environment the user gave
// (a mail program may want a bus of its own). The program keeps no bus all the same:
// libdbus reads the address once, at the toolkit's first use of the bus (the first
// window's accessibility and menus). Removing, unlike adding, moves no other variable,
// so it is safe while other threads read the environment.
void GiveBackSessionBusAddress();

} // namespace platform
