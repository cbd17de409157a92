/*
 * Shows a one-column tree in which a Node stands for each item added. The collection keeps the
 * nodes in the order of adding, and an item carries its node's number under IndexRole, which leads
 * from a selected row back to its Node. Mouse and keyboard both end in Click, emitted after Qt's
 * own handling so that SelectedItem() is already up to date.
 */
#include "platform/controls/TreeView.h"

#include "platform/RuntimeError.h"
#include "platform/controls/FormKeys.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace platform {

namespace {
constexpr int IndexRole = Qt::UserRole + 1;
}

QString Node::Text() const
{
    return m_item->text(0);
}

void Node::setAccessibleDescription(const QString& description)
{
    m_item->setData(0, Qt::AccessibleDescriptionRole, description);
}

Node* NodeCollection::Add(Node* parent, const QString& text)
{
    // Numbers are qint16: with 32766 nodes the next gets 32767, the largest that fits, and the one
    // after that raises Overflow.
    if (m_nodes.size() >= 32767)
        throw RuntimeError(RuntimeError::Overflow);

    const auto index = static_cast<qint16>(m_nodes.size() + 1);
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, IndexRole, int(index));
    if (parent)
        parent->Item()->addChild(item);
    else
        m_tree.addTopLevelItem(item);
    m_nodes.emplace_back(new Node(index, parent, item));
    return m_nodes.back().get();
}

void NodeCollection::Clear()
{
    // The items go first, while their nodes still exist for a handler of the selection change.
    // Node pointers handed out earlier dangle afterwards.
    m_tree.clear();
    m_nodes.clear();
}

Node* NodeCollection::Item(int index) const
{
    if (index < 1 || index > Count())
        throw RuntimeError(RuntimeError::SubscriptOutOfRange);
    return m_nodes[static_cast<size_t>(index - 1)].get();
}

Node* NodeCollection::FromItem(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    // An item without a number reads as 0, which the range check turns into null.
    const int index = item->data(0, IndexRole).toInt();
    if (index < 1 || index > Count())
        return nullptr;
    return m_nodes[static_cast<size_t>(index - 1)].get();
}

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    // A stretched last section would override ResizeToContents; without it the column can outgrow
    // the view and a long text scrolls sideways.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}

Node* TreeView::SelectedItem() const
{
    const auto items = selectedItems();
    return items.isEmpty() ? nullptr : Nodes.FromItem(items.first());
}

QItemSelectionModel::SelectionFlags TreeView::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const
{
    // A click on empty space keeps the selected node selected.
    if (!index.isValid() && event
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
            || event->type() == QEvent::MouseMove))
        return QItemSelectionModel::NoUpdate;
    // A click on a node selects it whatever the modifier keys: Qt's Ctrl+click would
    // deselect the selected node and leave the click with no node to show.
    if (index.isValid() && event
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    // Keys, changes without an event, and a move or release over a node follow Qt's
    // single-selection rules.
    return QTreeWidget::selectionCommand(index, event);
}

void TreeView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = viewport()->rect().contains(event->position().toPoint());
    QTreeWidget::mousePressEvent(event);
}

void TreeView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    // Press and release must both fall inside the viewport, on a node or on empty space. The flag
    // is cleared before the signal, so a later release needs a press of its own.
    const bool click = m_pressed && viewport()->rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        Q_EMIT Click();
}

void TreeView::keyPressEvent(QKeyEvent* event)
{
    const bool activation = IsActivationKey(event);
    // Qt's own handling first: Space selects the current node when none is selected.
    QTreeWidget::keyPressEvent(event);
    // If nothing is selected even now, as in an empty tree, there is no Click and the event stays
    // as Qt left it.
    if (activation && SelectedItem()) {
        // Taken here: Qt passes Return on to the window, whose default button would answer too.
        event->accept();
        Q_EMIT Click();
    }
}

} // namespace platform
