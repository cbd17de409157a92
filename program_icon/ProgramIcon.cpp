#include "program_icon/ProgramIcon.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>

#include <array>
#include <thread>

static void InitIconResource()
{
    // The resource lives in a static library, so it must be registered by hand.
    Q_INIT_RESOURCE(icons);
}

namespace Module1 {

namespace {

constexpr std::array<int, 3> Sizes{16, 32, 48};

QIcon* g_icon = nullptr;

// The pictures decoding on their thread, from PrepareProgramIcon() until ProgramIcon().
struct Pictures {
    std::array<QImage, Sizes.size()> images;
    std::thread decoding;
};
Pictures* g_pictures = nullptr;

QString PictureFile(int size)
{
    return QStringLiteral(":/quillmark/quillmark-%1.png").arg(size);
}

} // namespace

void PrepareProgramIcon()
{
    if (g_icon || g_pictures)
        return;
    InitIconResource();
    g_pictures = new Pictures;
    // QImage, unlike QPixmap, may be made away from the window thread.
    g_pictures->decoding = std::thread([images = &g_pictures->images] {
        for (size_t i = 0; i < Sizes.size(); ++i)
            (*images)[i].load(PictureFile(Sizes[i]));
    });
    // A program that ends before its first window must not leave the thread running.
    qAddPostRoutine([] {
        if (g_pictures) {
            g_pictures->decoding.join();
            delete g_pictures;
            g_pictures = nullptr;
        }
    });
}

QIcon ProgramIcon()
{
    // Built once; every window shares it, so opening one adds no pixmaps. It goes with
    // the application object, while the image plugins still exist.
    if (!g_icon) {
        InitIconResource();
        g_icon = new QIcon;
        if (g_pictures) {
            g_pictures->decoding.join();
            for (size_t i = 0; i < Sizes.size(); ++i) {
                const QImage& image = g_pictures->images[i];
                if (image.isNull())
                    g_icon->addFile(PictureFile(Sizes[i]), QSize(Sizes[i], Sizes[i]));
                else
                    g_icon->addPixmap(QPixmap::fromImage(image));
            }
            delete g_pictures;
            g_pictures = nullptr;
        } else {
            for (int size : Sizes)
                g_icon->addFile(PictureFile(size), QSize(size, size));
        }
        qAddPostRoutine([] {
            delete g_icon;
            g_icon = nullptr;
        });
    }
    return *g_icon;
}

} // namespace Module1
