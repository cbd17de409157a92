#include "printing/PreviewWarmUp.h"

#include "printing/Form4.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QTimer>
#include <QWidget>

namespace {

// Long enough for the first frame to reach the screen, short next to a user's first click.
constexpr int IdleMs = 150;

class FirstFrameWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isVisible()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(IdleMs, [] { WarmUpPreview(); });
            deleteLater();
        }
        return false;
    }
};

} // namespace

void WarmUpPreviewAfterFirstFrame()
{
    QCoreApplication* app = QCoreApplication::instance();
    auto* watch = new FirstFrameWatch;
    watch->setParent(app);
    app->installEventFilter(watch);
}

void WarmUpPreview()
{
    Form4 preview;
    // Shown as far as the toolkit goes, never on the screen: no window appears, none is activated.
    preview.setAttribute(Qt::WA_DontShowOnScreen);
    preview.show();
    QImage image(preview.size(), QImage::Format_ARGB32_Premultiplied);
    preview.render(&image);
}
