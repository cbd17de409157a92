#include "catalogue/Module1.h"

#include "catalogue/LanguageTexts.h"
#include "platform/RuntimeError.h"
#include "platform/controls/TreeView.h"

namespace Module1 {

int NodeCount()
{
    // Every language has the same nodes; the French rows count them.
    return TextesFR.nodeCount;
}

// TextesFR is constant-initialized, so its count is known before any table is made.
TextArray::TextArray() : m_cells(static_cast<size_t>(NodeCount() + 1)) {}

TextArray TabCode;
TextArray TabExemple;
TextArray TabDescription;
QString InfoGenerale;
qint16 LangueActive = 0;

QString& TextArray::operator()(int index)
{
    if (index < LowerBound || index > UpperBound())
        throw platform::RuntimeError(platform::RuntimeError::SubscriptOutOfRange);
    return m_cells[static_cast<size_t>(index)];
}

const QString& TextArray::operator()(int index) const
{
    return const_cast<TextArray&>(*this)(index);
}

const LanguageTexts& TextesDe(qint16 langue)
{
    if (langue == Francais)
        return TextesFR;
    return TextesEN;
}

const LanguageTexts& Textes()
{
    return TextesDe(LangueActive);
}

void RemplirTextes(qint16 langue)
{
    const LanguageTexts& texts = TextesDe(langue);
    Q_ASSERT(texts.nodeCount == NodeCount());
    for (int i = 1; i <= texts.nodeCount; ++i) {
        const CatalogueRow& row = texts.catalogue[i - 1];
        if (row.kind == NodeKind::Entry) {
            TabCode(i) = QString::fromUtf8(row.code);
            TabExemple(i) = QString::fromUtf8(row.example);
        }
        if (row.description)
            TabDescription(i) = QString::fromUtf8(row.description);
    }
    InfoGenerale = QString::fromUtf8(texts.generalInfo);
}

void ConstruireArbre(platform::TreeView& TreeView1, qint16 langue)
{
    const LanguageTexts& texts = TextesDe(langue);
    platform::Node* root = nullptr;
    platform::Node* category = nullptr;
    for (int i = 0; i < texts.nodeCount; ++i) {
        const CatalogueRow& row = texts.catalogue[i];
        const QString caption = QString::fromUtf8(row.node);
        switch (row.kind) {
        case NodeKind::Root:
            root = TreeView1.Nodes.Add(nullptr, caption);
            break;
        case NodeKind::Category:
            category = TreeView1.Nodes.Add(root, caption);
            break;
        case NodeKind::Entry:
            TreeView1.Nodes.Add(category, caption);
            break;
        }
    }
}

void RemplirTextesFR() { RemplirTextes(Francais); }
void RemplirTextesEN() { RemplirTextes(Anglais); }
void ConstruireArbreFR(platform::TreeView& TreeView1) { ConstruireArbre(TreeView1, Francais); }
void ConstruireArbreEN(platform::TreeView& TreeView1) { ConstruireArbre(TreeView1, Anglais); }

} // namespace Module1
