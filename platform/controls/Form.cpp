/*
 * Gives a window its common settings; since closing then deletes it, the form must live on the
 * heap, never on the stack.
 */
#include "platform/controls/Form.h"

#include "platform/controls/Fonts.h"

namespace platform {

void SetUpForm(QWidget* form, const char* name, Qt::WindowFlags flags, const QIcon& icon)
{
    if (name)
        form->setObjectName(QLatin1String(name));
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowFlags(flags);
    if (!icon.isNull())
        form->setWindowIcon(icon);
    form->setFont(DefaultWindowFont());
}

} // namespace platform
