// The least a Qt program can show of Quillmark's main window: a main window with the same menu bar
// (File and Language with their items, Print and About), a 30-node tree (one root, seven
// categories, 22 entries, collapsed, on plain generated captions) and nothing else, at the main
// window's place and size. What a start costs above this window is what the rest of the main
// window and the program's own work cost.
//
// bare_window --nodes prints the tree's nodes at each depth ("nodes by depth: root categories
// entries"), then ends.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>

namespace {

constexpr int Categories = 7;
constexpr int Entries = 22;

class BareWindow : public QMainWindow {
public:
    BareWindow()
    {
        setWindowTitle(QStringLiteral("Quillmark bare window"));
        // The main window's face, so that the two starts load the same font.
        QFont face(QStringLiteral("Liberation Sans"));
        face.setPointSizeF(8.25);
        face.setStretch(97);
        setFont(face);

        QMenuBar* bar = menuBar();
        QMenu* file = bar->addMenu(QStringLiteral("&File"));
        file->addAction(QStringLiteral("&Quit"));
        QMenu* language = bar->addMenu(QStringLiteral("&Language"));
        QAction* french = language->addAction(QStringLiteral("&Francais"));
        QAction* english = language->addAction(QStringLiteral("&English"));
        french->setCheckable(true);
        english->setCheckable(true);
        english->setChecked(true);
        bar->addAction(QStringLiteral("&Print..."));
        bar->addAction(QStringLiteral("&About..."));

        m_tree = new QTreeWidget;
        m_tree->setHeaderHidden(true);
        setCentralWidget(m_tree);
        auto* root = new QTreeWidgetItem(m_tree, {QStringLiteral("Cheat codes")});
        // The entries spread over the categories as evenly as they go, the last ones one more.
        for (int c = 0, given = 0; c < Categories; ++c) {
            auto* category = new QTreeWidgetItem(root, {QStringLiteral("Category %1").arg(c + 1)});
            const int upTo = Entries * (c + 1) / Categories;
            for (; given < upTo; ++given)
                new QTreeWidgetItem(category, {QStringLiteral("Entry %1").arg(given + 1)});
        }

        const int menuHeight = bar->sizeHint().height();
        setGeometry(279, 257 - menuHeight, 623, 382 + menuHeight);
    }

    // Counts by depth: 1 for the top level, 2 for its children, 3 for theirs; anything deeper in 0.
    void CountNodes(int counts[4]) const { Count(m_tree->invisibleRootItem(), 0, counts); }

private:
    static void Count(const QTreeWidgetItem* item, int depth, int counts[4])
    {
        for (int i = 0; i < item->childCount(); ++i) {
            ++counts[depth + 1 <= 3 ? depth + 1 : 0];
            Count(item->child(i), depth + 1, counts);
        }
    }

    QTreeWidget* m_tree;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    BareWindow window;
    if (argc == 2 && std::strcmp(argv[1], "--nodes") == 0) {
        int counts[4] = {};
        window.CountNodes(counts);
        std::printf("nodes by depth: %d %d %d", counts[1], counts[2], counts[3]);
        if (counts[0] != 0)
            std::printf(" and %d deeper", counts[0]);
        std::printf("\n");
        return 0;
    }
    window.show();
    return app.exec();
}
