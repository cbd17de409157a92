#pragma once
// Fonts by the face names the windows were designed with. A face that is not installed is
// replaced by its installed metric twin (Liberation Sans), so Qt never searches for a
// missing family; MS Sans Serif's stand-in is narrowed to its widths.

#include <QFont>
#include <QString>

namespace widgets {

// States its width, so a control's own face never takes the narrowing of the window's font.
QFont Font(const QString& face, qreal points, bool bold = false, bool underline = false);

// The windows' default font: MS Sans Serif 8.25 point, or its nearest installed face
// narrowed to MS Sans Serif's widths.
QFont DefaultWindowFont();

// The installed face that stands for `face`.
QString InstalledFace(const QString& face);

} // namespace widgets
