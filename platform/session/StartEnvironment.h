#pragma once
// StartEnvironment: makes what the process inherited safe for the toolkit, before the
// application object exists: the standard descriptors open, scale factors and a font
// resolution Qt can draw at, and no session bus autolaunched where there is none; and reads
// the font configuration while the toolkit connects, which Qt only does on its own thread.
// Prints nothing; the caller words it.

#include <QByteArray>
#include <QList>

#include <thread>

namespace platform {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Call it before
// anything opens a file: a socket that took descriptor 2 would receive every warning.
void OpenStandardDescriptors();

// Whether standard descriptor `fd` (0, 1 or 2) was closed when OpenStandardDescriptors()
// ran: what is written to it now goes to /dev/null, and succeeds.
bool WasClosedAtStart(int fd);

// A variable of the toolkit's that sizes everything it draws, and the values let through:
// Qt takes any number, and draws nothing, crashes or makes windows of 32767 pixels on most.
struct ToolkitSize {
    enum Kind {
        Number,      // one number (Qt's toDouble)
        NumberList,  // numbers separated by ';', each alone or as name=number, as Qt 6.4 splits them
        WholeNumber, // an integer as qEnvironmentVariableIntValue() reads it
    };
    const char* Name;
    Kind Form;
    double Smallest;
    double Largest;
};

inline constexpr ToolkitSize kToolkitSizes[] = {
    {"QT_SCALE_FACTOR", ToolkitSize::Number, 0.25, 8},
    {"QT_SCREEN_SCALE_FACTORS", ToolkitSize::NumberList, 0.25, 8},
    {"QT_FONT_DPI", ToolkitSize::WholeNumber, 48, 480},
};

struct SetAside {
    const ToolkitSize* Variable;
    QByteArray Value; // what it held
};

// Unsets each variable of kToolkitSizes that is set but holds something other than numbers
// in its range, so the windows come at their normal size. An empty value, which Qt ignores
// as well, is kept. Returns what it removed, in the table's order.
QList<SetAside> DropUnusableToolkitSizes();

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

// Reads the system's font configuration, the slowest step of a start, on a thread of
// its own so that it overlaps the connection to the display. Make one before the
// application object, once the environment is set (the thread reads it), and Wait()
// before the first font; the destructor waits too.
class FontConfigurationLoad {
public:
    FontConfigurationLoad();
    ~FontConfigurationLoad();
    FontConfigurationLoad(const FontConfigurationLoad&) = delete;
    FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;

    void Wait();

private:
    std::thread m_thread;
};

} // namespace platform
