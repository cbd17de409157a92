/*
 * Gives a drop-down menu its bar's font and a style of its own. The menu's items are then painted
 * through that style, which alters cleared checkable ones and passes the rest on unchanged.
 */
#include "Menus.h"

#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace platform {

namespace {

// Styles draw an empty box for a cleared item; a cleared mark draws nothing here.
class ClearedMarkStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuItem) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                if (item->checkType != QStyleOptionMenuItem::NotCheckable && !item->checked) {
                    // The option is const, so the change goes into a copy; its other fields stay
                    // as they were and only the indicator disappears.
                    QStyleOptionMenuItem unmarked(*item);
                    unmarked.checkType = QStyleOptionMenuItem::NotCheckable;
                    QProxyStyle::drawControl(element, &unmarked, painter, widget);
                    return;
                }
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

void LikeMenuBar(QMenu* menu, const QMenuBar* bar)
{
    menu->setFont(bar->font());
    auto* style = new ClearedMarkStyle;
    // setStyle() takes no ownership, so the menu, as parent, deletes the style.
    style->setParent(menu);
    menu->setStyle(style);
}

} // namespace platform
