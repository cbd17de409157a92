#include "program_icon/ProgramIcon.h"

static void InitIconResource()
{
    // The resource lives in a static library, so it must be registered by hand.
    Q_INIT_RESOURCE(icons);
}

namespace Module1 {

QIcon ProgramIcon()
{
    static const bool registered = (InitIconResource(), true);
    Q_UNUSED(registered);
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/quillmark/quillmark-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace Module1
