#pragma once
// Menus: a drop-down menu drawn as the menu bar it hangs from. It takes the bar's
// font (a menu is a window of its own and would otherwise take the application's),
// and a checkable item shows its mark when checked and nothing at all when cleared.

class QMenu;
class QMenuBar;

namespace platform {

void LikeMenuBar(QMenu* menu, const QMenuBar* bar);

} // namespace platform
