/*
 * Sets a control's geometry from twips, truncating each measure separately, so 100 twips give 6
 * pixels.
 */
#include "widgets/Twips.h"

#include <QWidget>

namespace widgets {

void Place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(TwipsToPixels(left), TwipsToPixels(top),
                         TwipsToPixels(width), TwipsToPixels(height));
}

} // namespace widgets
