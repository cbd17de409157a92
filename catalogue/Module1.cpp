/*
 * Copies the texts of one language into the shared tables and builds the tree whose node positions
 * match the table indices. Filling and building walk the same rows from 2 to NodeCount and ask
 * KindOf what stands at each position, so a node and its cells are tied together by index alone.
 * The French and English entry points differ only in the constant they pass on. The tables are
 * globals, and a fill overwrites what the previous one wrote, so a change of language is a new
 * fill followed by a build on an emptied tree. LangueActive is not touched by either step.
 */
#include "catalogue/Module1.h"

#include "catalogue/CatalogueTexts.h"
#include "catalogue/Layout.h"
#include "platform/RuntimeError.h"
#include "platform/controls/TreeView.h"

namespace Module1 {

TextArray TabCode;
TextArray TabExemple;
TextArray TabDescription;
QString InfoGenerale;
qint16 LangueActive = 0;

QString& TextArray::operator()(int index)
{
    // The test runs while the index is still signed: -1 cast to size_t first would become a huge
    // subscript, and operator[] of std::array throws nothing. 0 and 30 pass, -1 and 31 throw.
    if (index < LowerBound || index > UpperBound)
        throw platform::RuntimeError(platform::RuntimeError::SubscriptOutOfRange);
    return m_cells[static_cast<size_t>(index)];
}

const QString& TextArray::operator()(int index) const
{
    // Borrows the non-const overload so that the bounds check exists once. That body writes
    // nothing, and the cell goes back to the caller as const.
    return const_cast<TextArray&>(*this)(index);
}

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString Text(const char* utf8)
{
    // The accents and middle dots of the built-in texts are multi-byte UTF-8. A null pointer gives
    // a null QString.
    return QString::fromUtf8(utf8);
}

} // namespace

void Remplir(const CatalogueTexts& texts)
{
    // Starts at 2 because the root has no cells of its own; index 0 belongs to no node and stays
    // unwritten too.
    for (int i = 2; i <= NodeCount; ++i) {
        // The rows count from 0 and the nodes from 1: node 30 is rows[29].
        const CatalogueRow& row = texts.rows[i - 1];
        // A category's code and example cells are skipped, not cleared. They stay empty because
        // neither language writes them.
        if (KindOf(i) == NodeKind::Entry) {
            TabCode(i) = Text(row.code);
            TabExemple(i) = Text(row.example);
        }
        if (i == LevelTextIndex) {
            // Assigned first, then one append per campaign, so a second fill starts over.
            TabDescription(i) = Text(texts.levelText[0]);
            for (int piece = 1; piece < 5; ++piece)
                TabDescription(i) += Text(texts.levelText[piece]);
        } else {
            TabDescription(i) = Text(row.description);
        }
    }
    // Pieces 1 and 2 are joined with no break between them. The result has four breaks, hence five
    // lines, of which the second and fourth are empty.
    InfoGenerale = Text(texts.generalInfo[0]) + CrLf + CrLf + Text(texts.generalInfo[1])
        + Text(texts.generalInfo[2]) + CrLf + CrLf + Text(texts.generalInfo[3]);
}

void Construire(const CatalogueTexts& texts, platform::TreeView& TreeView1,
                const std::function<void()>& AfficherInfo)
{
    platform::Node* root = TreeView1.Nodes.Add(nullptr, Text(texts.rows[0].node));
    // Null until the loop meets its first category. Index 2 is one, so an entry always finds a
    // parent; a layout that put an entry first would hand Add a null parent, as for the root.
    platform::Node* category = nullptr;
    for (int i = 2; i <= NodeCount; ++i) {
        const QString caption = Text(texts.rows[i - 1].node);
        if (KindOf(i) == NodeKind::Category)
            category = TreeView1.Nodes.Add(root, caption);
        else
            TreeView1.Nodes.Add(category, caption);
    }
    // Called after the loop, so the callback finds the whole tree in place. An empty std::function
    // would throw here, with the nodes already added.
    AfficherInfo();
}

void RemplirTextesFR() { Remplir(TextesFR); }
void RemplirTextesEN() { Remplir(TextesEN); }

void ConstruireArbreFR(platform::TreeView& TreeView1, const std::function<void()>& AfficherInfo)
{
    Construire(TextesFR, TreeView1, AfficherInfo);
}

void ConstruireArbreEN(platform::TreeView& TreeView1, const std::function<void()>& AfficherInfo)
{
    Construire(TextesEN, TreeView1, AfficherInfo);
}

} // namespace Module1
