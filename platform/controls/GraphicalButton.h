#pragma once
// GraphicalButton: a command button in graphical style. Its face is the flat background
// colour (the palette's Button role, as SetBackColor gives it) inside raised edges, a flat
// dark frame while it is pressed (the caption a pixel lower and to the right), and an outer
// frame of the darkest shade and a dotted rectangle around its caption while it has the
// focus. The edges take the 3D shades of the palette (Light, Dark, Shadow).
// It behaves as any push button; only the drawing is its own.

#include <QPushButton>

namespace platform {

class GraphicalButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
