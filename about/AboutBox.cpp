#include "about/AboutBox.h"

#include "about/Form5.h"
#include "about/HandPointer.h"
#include "about/Mail.h"
#include "catalogue/LanguageTexts.h"
#include "platform/controls/Fonts.h"
#include "platform/controls/Label.h"
#include "platform/controls/SystemColors.h"
#include "platform/controls/Twips.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QList>
#include <QPalette>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

using platform::Place;

namespace {

// The mouse state as the handlers receive it: buttons 1 left, 2 right, 4 middle;
// keys 1 Shift, 2 Ctrl, 4 Alt.
short ButtonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

short ShiftState(Qt::KeyboardModifiers modifiers)
{
    return short((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
                 | (modifiers & Qt::AltModifier ? 4 : 0));
}

platform::Label* BoxLabel(QWidget* parent, const char* name, const QString& caption, Qt::Alignment alignment)
{
    auto* label = platform::NewLabel(parent, name, caption, alignment);
    platform::SetBackColor(label, QColor(AboutBox::LightBlue));
    return label;
}

// A palette equal to `palette` that is the same object from call to call, so that it
// keeps one cache key for as long as its colours stay the same.
QPalette LastingPalette(const QPalette& palette)
{
    static QList<QPalette> kept;
    for (const QPalette& known : std::as_const(kept))
        if (known == palette)
            return known;
    // A handful at most (a change of desktop theme adds one); stay bounded anyway.
    if (kept.size() >= 8)
        kept.removeFirst();
    kept.append(palette);
    return palette;
}

// The style keeps its images of drawn buttons under the palette's cache key, and each
// box's button resolves a palette of its own against its new box: painted with that,
// every opening would add images of its own until the cache is full. Painted with one
// lasting palette of the same colours, every box reuses the images of the first.
class OkButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.palette = LastingPalette(option.palette);
        painter.drawControl(QStyle::CE_PushButton, option);
    }
};

} // namespace

AboutBox::AboutBox(const Module1::AboutTexts& captions)
{
    setObjectName(QString::fromLatin1(captions.objectName));
    setWindowTitle(QString::fromUtf8(captions.Form));
    // No icon of its own, even when the application has one.
    setWindowIcon(QIcon());
    platform::SetBackColor(this, QColor(AboutBox::LightBlue));

    Label4 = BoxLabel(this, "Label4", QStringLiteral("Quillmark v0.1"), Qt::AlignHCenter);
    Place(Label4, 840, 240, 3015, 255);

    Label1 = BoxLabel(this, "Label1", QString::fromUtf8(captions.Label1), Qt::AlignHCenter);
    Place(Label1, 720, 720, 3135, 255);

    Label2 = BoxLabel(this, "Label2", QString::fromUtf8(captions.Label2), Qt::AlignHCenter);
    Label2->setWordWrap(true);
    Place(Label2, 600, 1200, 3375, 615);

    Label3 = BoxLabel(this, "Label3", Module1::AdresseAffichee, Qt::AlignLeft);
    Label3->setFont(platform::Font(QStringLiteral("MS Sans Serif"), 8.25, false, true));
    platform::SetForeColor(Label3, QColor(0, 0, 255));
    Label3->setCursor(HandPointer());
    // Reached by Tab after OK and followed by Return or Space, for users without a mouse.
    Label3->setLink(true);
    Label3->setAccessibleDescription(QString::fromUtf8(captions.Link));
    Place(Label3, 1320, 1920, 1935, 255);

    Command1 = new OkButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    Command1->setDefault(false);
    platform::SetSystemBackColor(Command1, platform::TitleBarText);
    Place(Command1, 1680, 2520, 1095, 375);
    Command1->setFocus();

    PlaceClientArea(captions.FormLeft, 5100, 4680, 3090);

    setTabOrder(Command1, Label3);

    connect(Command1, &QPushButton::clicked, this, &AboutBox::Command1_Click);
    connect(Label3, &platform::Label::Click, this, &AboutBox::Label3_Click);
    Label1->installEventFilter(this);
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = mouse->position();
        Label1_MouseDown(ButtonNumber(mouse->button()), ShiftState(mouse->modifiers()),
                         float(platform::PixelsToTwips(1) * at.x()), float(platform::PixelsToTwips(1) * at.y()));
        return true;
    }
    return FixedDialog::eventFilter(watched, event);
}

void AboutBox::Command1_Click()
{
    close();
}

void AboutBox::Label3_Click()
{
    Module1::EnvoyerMail();
    // The screen-wide pointer back to the default, so each control shows its own again:
    // every override goes, however many were set.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void AboutBox::Label1_MouseDown(short Button, short Shift, float X, float Y)
{
    Q_UNUSED(X);
    Q_UNUSED(Y);
    constexpr short RightButton = 2;
    constexpr short ShiftMask = 1;
    constexpr short CtrlMask = 2;
    // Alt is left out on purpose: the gesture also works with it held.
    if (Button == RightButton && (Shift & ShiftMask) && (Shift & CtrlMask))
        (new Form5)->exec();
}
