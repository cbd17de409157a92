/*
 * Applies one shared set of window settings to a widget, which must not be null.
 */
#include "widgets/Form.h"

#include "widgets/Fonts.h"

namespace widgets {

void SetUpForm(QWidget* form, const char* name, Qt::WindowFlags flags, const QIcon& icon)
{
    if (name)
        form->setObjectName(QLatin1String(name));
    // The form must be created with new, since closing it deletes it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowFlags(flags);
    if (!icon.isNull())
        form->setWindowIcon(icon);
    form->setFont(DefaultWindowFont());
}

} // namespace widgets
