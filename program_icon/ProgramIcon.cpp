#include "program_icon/ProgramIcon.h"

#include <QCoreApplication>

static void InitIconResource()
{
    // The resource lives in a static library, so it must be registered by hand.
    Q_INIT_RESOURCE(icons);
}

namespace Module1 {

namespace {

QIcon* g_icon = nullptr;

} // namespace

QIcon ProgramIcon()
{
    // Built once; every window shares it, so opening one adds no pixmaps. It goes with
    // the application object, while the image plugins still exist.
    if (!g_icon) {
        InitIconResource();
        g_icon = new QIcon;
        for (int size : {16, 32, 48})
            g_icon->addFile(QStringLiteral(":/quillmark/quillmark-%1.png").arg(size), QSize(size, size));
        qAddPostRoutine([] {
            delete g_icon;
            g_icon = nullptr;
        });
    }
    return *g_icon;
}

} // namespace Module1
