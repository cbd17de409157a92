// The yardstick for start-up figures: a plain Qt window that draws what Quillmark's main window
// draws at start, built the shortest way Qt offers: a menu bar of four entries, a 30-node tree of
// one root, seven categories and 22 entries (collapsed, so only the root shows), and a word-wrapped
// label holding a paragraph of text, at the main window's size and font.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTreeWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quillmark yardstick"));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.25);
    window.setFont(font);

    QMenuBar* bar = window.menuBar();
    bar->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Quit"));
    QMenu* language = bar->addMenu(QStringLiteral("&Language"));
    language->addAction(QStringLiteral("&Francais"))->setCheckable(true);
    language->addAction(QStringLiteral("&English"))->setCheckable(true);
    bar->addAction(QStringLiteral("&Print..."));
    bar->addAction(QStringLiteral("&About..."));

    auto* client = new QWidget;
    window.setCentralWidget(client);
    auto* tree = new QTreeWidget(client);
    tree->setHeaderHidden(true);
    tree->setGeometry(0, 24, 265, 353);
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("Cheats warcraft III - global info")});
    const int entries[] = {3, 4, 1, 4, 1, 5, 4};
    for (int category = 0; category < 7; ++category) {
        auto* node = new QTreeWidgetItem(root, {QStringLiteral("Category %1").arg(category + 1)});
        for (int entry = 0; entry < entries[category]; ++entry)
            new QTreeWidgetItem(node, {QStringLiteral("Entry %1").arg(entry + 1)});
    }

    auto* label = new QLabel(client);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(288, 48, 305, 313);
    label->setText(QStringLiteral(
        "- The codes given here only works in campaing mode\r\n\r\n"
        "- To use a code, press [enter] in game mode. Then write the code in the message box that "
        "appeared and validate it by pressing [enter] again.You should see 'cheat enabled' appear on "
        "the left of the screen. If not you might have misspelled the code.\r\n\r\n"
        "- Youo can dismiss a cheat code by typing it again. (It does not work ith all of them though)."));

    window.setGeometry(279, 257 - bar->sizeHint().height(), 623, 382 + bar->sizeHint().height());
    window.show();
    return app.exec();
}
