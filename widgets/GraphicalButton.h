#pragma once
// GraphicalButton: a command button in graphical style: a flat face of the background colour
// (the palette's Button role, as SetBackColor gives it) inside edges of the palette's 3D
// shades. It behaves as any push button; only the drawing is its own.

#include <QPushButton>

namespace widgets {

class GraphicalButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    // Raised edges; a flat dark frame while pressed (the caption a pixel lower and to the right);
    // an outer frame of the darkest shade with the focus or as default, a dotted one around the
    // caption with the focus.
    void paintEvent(QPaintEvent* event) override;
};

} // namespace widgets
