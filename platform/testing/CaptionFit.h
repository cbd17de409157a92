#pragma once
// CaptionFit: whether a single-line caption, in the control's own font, is no
// wider than the space the control gives its text. VERIFY_CAPTION_FITS fails the test
// with the control's name, the caption and both widths when it is not.

#include <QFontMetrics>
#include <QFrame>
#include <QString>
#include <QWidget>
#include <QtTest>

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

// Empty when the caption fits, else what a failure says about it.
inline QString CaptionMisfit(const QWidget* control, const QString& caption)
{
    if (CaptionFits(control, caption))
        return {};
    return QStringLiteral("%1 \"%2\": %3 > %4 px")
        .arg(control->objectName(), caption)
        .arg(CaptionWidth(control, caption))
        .arg(CaptionRoom(control));
}

} // namespace platform::testing

#define VERIFY_CAPTION_FITS(control, caption)                                           \
    do {                                                                                \
        const QString misfit_ = platform::testing::CaptionMisfit((control), (caption)); \
        QVERIFY2(misfit_.isEmpty(), qPrintable(misfit_));                               \
    } while (false)
