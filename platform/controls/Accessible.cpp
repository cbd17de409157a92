/*
 * Gives widgets a chosen accessible role and hides their decorative children from screen readers.
 * The two setters leave their values as dynamic properties on the widgets; Factory reads the role
 * when Qt asks for an interface, and RoleWidget checks the decorative mark each time it lists its
 * children. The mark therefore counts only under a parent that was given a role.
 */
#include "platform/controls/Accessible.h"

#include <QAccessibleWidget>
#include <QList>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

constexpr const char* RoleProperty = "platformAccessibleRole";
constexpr const char* DecorativeProperty = "platformDecorative";

bool IsDecorative(const QAccessibleInterface* child)
{
    return child && child->object() && child->object()->property(DecorativeProperty).toBool();
}

// Qt's own children of the widget, but for the decorative ones.
class RoleWidget : public QAccessibleWidget {
public:
    RoleWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override { return int(Children().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QAccessibleInterface*> children = Children();
        return index >= 0 && index < children.size() ? children[index] : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return int(Children().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    // Count, index and lookup all go through this one list, so their numbering agrees: with
    // children A, B (decorative) and C, the count is 2 and C is child 1.
    QList<QAccessibleInterface*> Children() const
    {
        QList<QAccessibleInterface*> children;
        for (int i = 0, count = QAccessibleWidget::childCount(); i < count; ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (child && !IsDecorative(child))
                children << child;
        }
        return children;
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(RoleProperty);
    // Null leaves a widget without a role to Qt's other factories.
    if (!role.isValid())
        return nullptr;
    return new RoleWidget(widget, QAccessible::Role(role.toInt()));
}

} // namespace

void SetAccessibleRole(QWidget* window, QAccessible::Role role)
{
    // A static initialiser runs once, so later calls don't install the factory again.
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(&Factory), true);
    window->setProperty(RoleProperty, int(role));
    RenewAccessibleInterface(window);
}

void SetDecorative(QWidget* control)
{
    control->setProperty(DecorativeProperty, true);
}

void RenewAccessibleInterface(QObject* object)
{
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

} // namespace platform
