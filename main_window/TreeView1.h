#pragma once
// The catalogue tree of Form1: a QTreeWidget that emits Click for a mouse press and release
// over it, on a node or on empty space, once the selection is updated, and for Return, Enter
// or Space on the selected node. Moving through the nodes with the arrow keys emits nothing.
// Copy (Ctrl+C) emits Copy and leaves the clipboard to the window: Qt's own would copy the caption.

#include <QTreeWidget>

class TreeView1Control : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView1Control(QWidget* parent);

Q_SIGNALS:
    void Click();
    void Copy();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    bool m_pressed = false;
};
