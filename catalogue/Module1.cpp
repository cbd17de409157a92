/*
 * Picks one language's constant texts, copies them into the shared tables and builds the matching
 * tree from the same rows. TextesDe makes the choice. RemplirTextes and ConstruireArbre each walk
 * that language's catalogue, so a row's 1-based position is both its table index and the number
 * stored on its tree node. Neither sets LangueActive, which Textes reads on each call, so a change
 * of language has to set it, refill the tables and rebuild an emptied tree for all three to agree.
 */
#include "catalogue/Module1.h"

#include "platform/RuntimeError.h"

#include <QTreeWidget>

namespace Module1 {

int NodeCount()
{
    // Every language has the same nodes; the French rows count them.
    return TextesFR.nodeCount;
}

// TextesFR is constant-initialized, so its count is known before any table is made.
TextArray::TextArray() : m_cells(static_cast<size_t>(NodeCount() + 1)) {}

// With 30 rows each table holds 31 cells, so a node's 1-based position is its index without a
// shift; filling never writes cell 0.
TextArray TabCode;
TextArray TabExemple;
TextArray TabDescription;
QString InfoGenerale;
qint16 LangueActive = 0;

QString& TextArray::operator()(int index)
{
    // Checked while the index is still signed: -1 cast to size_t would become a huge number.
    if (index < LowerBound || index > UpperBound())
        throw platform::RuntimeError(platform::RuntimeError::SubscriptOutOfRange);
    return m_cells[static_cast<size_t>(index)];
}

const LanguageTexts& TextesDe(qint16 langue)
{
    // LangueActive starts at 0, so Textes gives the English set until a language is set.
    return langue == Francais ? TextesFR : TextesEN;
}

const LanguageTexts& Textes()
{
    return TextesDe(LangueActive);
}

void RemplirTextes(qint16 langue)
{
    const LanguageTexts& texts = TextesDe(langue);
    // Where asserts are compiled out, a longer catalogue would raise SubscriptOutOfRange part way
    // through, and a shorter one would leave the previous language's text in the last cells.
    Q_ASSERT(texts.nodeCount == NodeCount());
    for (int i = 1; i <= texts.nodeCount; ++i) {
        const CatalogueRow& row = texts.catalogue[i - 1];
        // The other kinds keep their code and example cells as they were. This stays right on a
        // change of language only while each position has the same kind in both catalogues.
        if (row.kind == NodeKind::Entry) {
            TabCode(i) = QString::fromUtf8(row.code);
            TabExemple(i) = QString::fromUtf8(row.example);
        }
        // The root row has no description, so its cell stays empty.
        if (row.description)
            TabDescription(i) = QString::fromUtf8(row.description);
    }
    InfoGenerale = QString::fromUtf8(texts.generalInfo);
}

void ConstruireArbre(QTreeWidget& TreeView1, qint16 langue)
{
    const LanguageTexts& texts = TextesDe(langue);
    // The last root and category met are the parents of the rows after them. Row 12, an entry,
    // goes under row 11, the category before it. An entry ahead of any category would land at the
    // top level, because add takes a null parent for a root.
    QTreeWidgetItem* root = nullptr;
    QTreeWidgetItem* category = nullptr;
    // Under `parent`, or a root when there is none.
    const auto add = [&TreeView1](QTreeWidgetItem* parent, int index, const char* caption) {
        auto* node = new QTreeWidgetItem(QStringList{QString::fromUtf8(caption)});
        node->setData(0, Qt::UserRole, index);
        // Either call hands the node to the tree, which deletes it.
        parent ? parent->addChild(node) : TreeView1.addTopLevelItem(node);
        return node;
    };
    for (int i = 1; i <= texts.nodeCount; ++i) {
        const CatalogueRow& row = texts.catalogue[i - 1];
        switch (row.kind) {
        case NodeKind::Root:
            root = add(nullptr, i, row.node);
            break;
        case NodeKind::Category:
            category = add(root, i, row.node);
            break;
        case NodeKind::Entry:
            add(category, i, row.node);
            break;
        }
    }
}

void RemplirTextesFR() { RemplirTextes(Francais); }
void RemplirTextesEN() { RemplirTextes(Anglais); }
void ConstruireArbreFR(QTreeWidget& TreeView1) { ConstruireArbre(TreeView1, Francais); }
void ConstruireArbreEN(QTreeWidget& TreeView1) { ConstruireArbre(TreeView1, Anglais); }

} // namespace Module1
