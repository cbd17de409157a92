#pragma once
// TreeNodes: the items of a QTreeWidget as tests reach them, collapsed branches included:
// all of them in display order, or the one whose Qt::UserRole data is a given index.

#include <QAbstractItemModel>
#include <QList>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace platform::testing {

inline QList<QTreeWidgetItem*> Items(const QTreeWidget* tree)
{
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        items << *it;
    return items;
}

// Null when no item carries `index`.
inline QTreeWidgetItem* Node(const QTreeWidget* tree, int index)
{
    const QAbstractItemModel* model = tree->model();
    const QModelIndexList found =
        model->match(model->index(0, 0), Qt::UserRole, index, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : tree->itemFromIndex(found.first());
}

inline int IndexOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

// The index of the selected item; 0 when none is selected.
inline int SelectedIndex(const QTreeWidget* tree)
{
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    return selected.isEmpty() ? 0 : IndexOf(selected.first());
}

} // namespace platform::testing
