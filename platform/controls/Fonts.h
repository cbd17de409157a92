#pragma once
// Fonts by the face names the windows were designed with. A face that is not installed is
// replaced by its installed metric twin (Liberation Sans), so Qt never searches for a
// missing family; MS Sans Serif's stand-in is narrowed to its widths.

#include <QFont>
#include <QString>

#include <thread>

namespace platform {

// States its width, so a control's own face never takes the narrowing of the window's font.
QFont Font(const QString& face, qreal points, bool bold = false, bool underline = false);

// The windows' default font: MS Sans Serif 8.25 point, or its nearest installed face
// narrowed to MS Sans Serif's widths.
QFont DefaultWindowFont();

// The installed face that stands for `face`.
QString InstalledFace(const QString& face);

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
