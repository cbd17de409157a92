#include "main_window/TreeView1.h"

#include "widgets/FormKeys.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

TreeView1Control::TreeView1Control(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    // As wide as the widest caption, scrolled sideways past the control's width.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}

QItemSelectionModel::SelectionFlags TreeView1Control::selectionCommand(const QModelIndex& index,
                                                                       const QEvent* event) const
{
    const QEvent::Type type = event ? event->type() : QEvent::None;
    // A click on empty space keeps the selected node selected.
    if (!index.isValid()
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove))
        return QItemSelectionModel::NoUpdate;
    // A click on a node selects it whatever the modifier keys: Qt's Ctrl+click would
    // deselect the selected node and leave the click with no node to show.
    if (index.isValid() && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick))
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return QTreeWidget::selectionCommand(index, event);
}

void TreeView1Control::mousePressEvent(QMouseEvent* event)
{
    m_pressed = viewport()->rect().contains(event->position().toPoint());
    QTreeWidget::mousePressEvent(event);
}

void TreeView1Control::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    const bool click = m_pressed && viewport()->rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        Q_EMIT Click();
}

void TreeView1Control::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        Q_EMIT Copy();
        return;
    }
    const bool activation = widgets::IsActivationKey(event);
    // Qt's own handling first: Space selects the current node when none is selected.
    QTreeWidget::keyPressEvent(event);
    if (activation && !selectedItems().isEmpty()) {
        // Taken here: Qt passes Return on to the window, whose default button would answer too.
        event->accept();
        Q_EMIT Click();
    }
}
