#pragma once
// CaptionFit: whether a single-line caption, in the control's own font, is no
// wider than the space the control gives its text.

#include <QFontMetrics>
#include <QFrame>
#include <QString>
#include <QWidget>

namespace platform::testing {

inline int CaptionWidth(const QWidget* control, const QString& caption)
{
    return QFontMetrics(control->font()).horizontalAdvance(caption);
}

inline int CaptionRoom(const QWidget* control)
{
    return control->contentsRect().width();
}

inline bool CaptionFits(const QWidget* control, const QString& caption)
{
    return CaptionWidth(control, caption) <= CaptionRoom(control);
}

} // namespace platform::testing
