#pragma once
// TreeView: a tree of nodes addressed by their Index, the 1-based order in which they were
// added (from 1 again after Nodes.Clear()), that emits Click for every click on it and for the
// keys that press the selected node, so the keyboard reaches what a click shows.

#include <QString>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace platform {

class TreeView;

class Node {
public:
    qint16 Index() const { return m_index; }
    QString Text() const;
    Node* Parent() const { return m_parent; }
    QTreeWidgetItem* Item() const { return m_item; }
    // What a screen reader says of the node after its text, as the keyboard reaches it.
    void setAccessibleDescription(const QString& description);

private:
    friend class NodeCollection;
    Node(qint16 index, Node* parent, QTreeWidgetItem* item)
        : m_index(index), m_parent(parent), m_item(item) {}
    qint16 m_index;
    Node* m_parent;
    QTreeWidgetItem* m_item;
};

class NodeCollection {
public:
    explicit NodeCollection(TreeView& tree) : m_tree(tree) {}

    // A root when `parent` is null, else the parent's last child; Overflow past 32767 nodes.
    Node* Add(Node* parent, const QString& text);
    void Clear();

    int Count() const { return static_cast<int>(m_nodes.size()); }
    // 1-based, as Index(); raises SubscriptOutOfRange outside 1..Count().
    Node* Item(int index) const;
    Node* FromItem(const QTreeWidgetItem* item) const;

private:
    TreeView& m_tree;
    std::vector<std::unique_ptr<Node>> m_nodes;
};

class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);

    NodeCollection Nodes{*this};

    // The selected node, or nullptr when none is selected.
    Node* SelectedItem() const;

Q_SIGNALS:
    // A mouse click on a node or on empty space, once it has updated the selection (a click on
    // a node selects it, whatever the modifier keys); Return, Enter or Space on the selected
    // node. A change of selection alone (arrow keys) emits nothing.
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    bool m_pressed = false;
};

} // namespace platform
