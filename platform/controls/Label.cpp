#include "platform/controls/Label.h"

#include "platform/controls/Accessible.h"
#include "platform/controls/FormKeys.h"
#include "platform/controls/Named.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace platform {

namespace {

// A link label as a screen reader knows it: its text, a Link, pressed as a click.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(Label* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<Label*>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            Q_EMIT static_cast<Label*>(widget())->Click();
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

QAccessibleInterface* LinkFactory(const QString& className, QObject* object)
{
    auto* label = className == QLatin1String("platform::Label") ? qobject_cast<Label*>(object) : nullptr;
    return label && label->isLink() ? new LinkAccessible(label) : nullptr;
}

} // namespace

QString DisplayText(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

Label::Label(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::setCaption(const QString& caption)
{
    m_caption = caption;
    setText(DisplayText(caption));
}

void Label::setLink(bool link)
{
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(&LinkFactory), true);
    m_link = link;
    setFocusPolicy(link ? Qt::TabFocus : Qt::NoFocus);
    RenewAccessibleInterface(this);
    update();
}

void Label::keyPressEvent(QKeyEvent* event)
{
    if (!m_link || !IsActivationKey(event)) {
        QLabel::keyPressEvent(event);
        return;
    }
    // Taken here, so the window's default button does not answer as well; a key held
    // down follows the link once.
    event->accept();
    if (!event->isAutoRepeat())
        Q_EMIT Click();
}

void Label::mousePressEvent(QMouseEvent* event)
{
    if (m_link && event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void Label::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_link && event->button() == Qt::LeftButton) {
        // A click is a left press and its release over the link.
        const bool click = m_pressed && rect().contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        if (click)
            Q_EMIT Click();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void Label::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!m_link || !hasFocus())
        return;
    // Around the text, in its colour, as far as the label reaches.
    const QRect text = style()->itemTextRect(fontMetrics(), contentsRect(), int(alignment()), isEnabled(),
                                             QLabel::text());
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    painter.drawRect(text.adjusted(-2, -1, 1, 0).intersected(rect().adjusted(0, 0, -1, -1)));
}

Label* NewLabel(QWidget* parent, const char* name, const QString& caption, Qt::Alignment alignment)
{
    auto* label = Named(new Label(parent), name);
    label->setCaption(caption);
    if (alignment)
        label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

} // namespace platform
