#include "program_icon/ProgramIcon.h"

#include <QCoreApplication>

static void InitIconResource()
{
    // The resource lives in a static library, so it must be registered by hand.
    Q_INIT_RESOURCE(icons);
}

QIcon Module1::ProgramIcon()
{
    // Built once; every window shares it, so opening one adds no pixmaps. It goes with
    // the application object, while the image plugins still exist.
    static QIcon* icon = nullptr;
    if (!icon) {
        InitIconResource();
        icon = new QIcon;
        for (int size : {16, 32, 48})
            icon->addFile(QStringLiteral(":/quillmark/quillmark-%1.png").arg(size), QSize(size, size));
        qAddPostRoutine([] {
            delete icon;
            icon = nullptr;
        });
    }
    return *icon;
}
