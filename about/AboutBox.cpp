#include "about/AboutBox.h"

#include "about/Form5.h"
#include "about/Mail.h"
#include "catalogue/LanguageTexts.h"
#include "widgets/Fonts.h"
#include "widgets/FormKeys.h"
#include "widgets/GraphicalButton.h"
#include "widgets/SystemColors.h"
#include "widgets/Twips.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QStyle>

using widgets::Place;

namespace {

// Shown as written, markup and all, from the top of the label.
QLabel* BoxLabel(QLabel* label, const char* name, const QString& caption, Qt::Alignment alignment)
{
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setText(caption);
    widgets::SetBackColor(label, QColor(AboutBox::LightBlue));
    return label;
}

// The mail link: reached by Tab (a click leaves the focus where it was), a dotted frame
// around the address while it has the focus, followed by a left click, Return, Enter or
// Space, and a Link a screen reader can press. A QLabel's own links are rich text, which
// Space does not follow and a screen reader hears as static text.
class MailLink : public QLabel {
    Q_OBJECT
public:
    explicit MailLink(QWidget* parent) : QLabel(parent)
    {
        [[maybe_unused]] static const bool installed = (QAccessible::installFactory(&Factory), true);
        setFocusPolicy(Qt::TabFocus);
    }

Q_SIGNALS:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!widgets::IsActivationKey(event)) {
            QLabel::keyPressEvent(event);
            return;
        }
        // Taken here, so the box's buttons do not answer as well; a key held down follows
        // the link once.
        event->accept();
        if (!event->isAutoRepeat())
            Q_EMIT clicked();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return QLabel::mousePressEvent(event);
        m_pressed = true;
        event->accept();
    }

    // A click is a left press and its release over the link.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return QLabel::mouseReleaseEvent(event);
        const bool click = m_pressed && rect().contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        if (click)
            Q_EMIT clicked();
    }

    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        // Around the text, in its colour, as far as the label reaches.
        const QRect words = style()->itemTextRect(fontMetrics(), contentsRect(), int(alignment()), isEnabled(), text());
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(words.adjusted(-2, -1, 1, 0).intersected(rect().adjusted(0, 0, -1, -1)));
    }

private:
    class Accessible : public QAccessibleWidget {
    public:
        explicit Accessible(MailLink* link) : QAccessibleWidget(link, QAccessible::Link) {}

        QAccessible::State state() const override
        {
            QAccessible::State state = QAccessibleWidget::state();
            state.linked = true;
            return state;
        }

        QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

        void doAction(const QString& action) override
        {
            if (action == pressAction())
                Q_EMIT static_cast<MailLink*>(widget())->clicked();
            else
                QAccessibleWidget::doAction(action);
        }

        QStringList keyBindingsForAction(const QString& action) const override
        {
            if (action == pressAction())
                return QStringList{QStringLiteral("Return"), QStringLiteral("Space")};
            return QAccessibleWidget::keyBindingsForAction(action);
        }
    };

    static QAccessibleInterface* Factory(const QString&, QObject* object)
    {
        auto* link = qobject_cast<MailLink*>(object);
        return link ? new Accessible(link) : nullptr;
    }

    bool m_pressed = false;
};

} // namespace

AboutBox::AboutBox(const Module1::AboutTexts& captions, QWidget* owner) : FixedDialog(owner)
{
    setObjectName(QString::fromLatin1(captions.objectName));
    setWindowTitle(QString::fromUtf8(captions.Form));
    // No icon of its own, even when the application has one.
    setWindowIcon(QIcon());
    widgets::SetBackColor(this, QColor(AboutBox::LightBlue));

    QLabel* Label4 = BoxLabel(new QLabel(this), "Label4", QStringLiteral("Quillmark v0.1"), Qt::AlignHCenter);
    Place(Label4, 840, 240, 3015, 255);

    Label1 = BoxLabel(new QLabel(this), "Label1", QString::fromUtf8(captions.Label1), Qt::AlignHCenter);
    Place(Label1, 720, 720, 3135, 255);

    QLabel* Label2 = BoxLabel(new QLabel(this), "Label2", QString::fromUtf8(captions.Label2), Qt::AlignHCenter);
    Label2->setWordWrap(true);
    Place(Label2, 600, 1200, 3375, 615);

    // Reached by Tab after OK and followed by Return or Space, for users without a mouse.
    auto* link = new MailLink(this);
    QLabel* Label3 = BoxLabel(link, "Label3", Module1::AdresseAffichee, Qt::AlignLeft);
    Label3->setFont(widgets::Font(QStringLiteral("MS Sans Serif"), 8.25, false, true));
    widgets::SetForeColor(Label3, QColor(0, 0, 255));
    Label3->setCursor(Qt::PointingHandCursor);
    Label3->setAccessibleName(Module1::AdresseAffichee);
    Label3->setAccessibleDescription(QString::fromUtf8(captions.Link));
    Place(Label3, 1320, 1920, 1935, 255);

    auto* Command1 = new widgets::GraphicalButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    widgets::SetSystemBackColor(Command1, widgets::TitleBarText);
    Place(Command1, 1680, 2520, 1095, 375);
    Command1->setFocus();

    PlaceClientArea(captions.FormLeft, 5100, 4680, 3090);

    setTabOrder(Command1, Label3);

    connect(Command1, &QPushButton::clicked, this, &AboutBox::Command1_Click);
    connect(link, &MailLink::clicked, this, &AboutBox::Label3_Click);
    Label1->installEventFilter(this);
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        Label1_MouseDown(mouse->button(), mouse->modifiers());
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

void AboutBox::Label1_MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift)
{
    // Alt is left out on purpose: the gesture also works with it held.
    if (Button == Qt::RightButton && Shift.testFlag(Qt::ShiftModifier) && Shift.testFlag(Qt::ControlModifier))
        (new Form5(this))->exec();
}

#include "AboutBox.moc"
