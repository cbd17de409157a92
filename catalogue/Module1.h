#pragma once
// Program-wide state shared by every window: the three text tables addressed by
// tree position, the general information and the active language.
// Module1 is one namespace over several folders, each routine kept with the only
// code that needs it so that the layering holds: the lang.dat routines in startup/
// (PreferenceFile.h), the mail link in about/ (Mail.h) and the program's icon in
// program_icon/ (ProgramIcon.h), which every window shows.

#include "catalogue/LanguageTexts.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class QTreeWidget;

namespace Module1 {

// The number of nodes of the catalogue, the same in every language.
int NodeCount();

// A fixed table of texts, indices 0 to NodeCount(). Every access is checked: an index
// outside the bounds raises SubscriptOutOfRange instead of touching memory.
class TextArray {
public:
    static constexpr int LowerBound = 0;
    static int UpperBound() { return NodeCount(); }

    TextArray();
    QString& operator()(int index);

private:
    std::vector<QString> m_cells;
};

extern TextArray TabCode;        // syntax of the cheat code of a node
extern TextArray TabExemple;     // example of use of that code
extern TextArray TabDescription; // description of a node
extern QString InfoGenerale;     // general information of the active language
extern qint16 LangueActive;      // 0 none chosen yet, 1 French, anything else English

// Fill every written cell and InfoGenerale with the texts of one language.
void RemplirTextes(qint16 langue = LangueActive);
void RemplirTextesFR();
void RemplirTextesEN();

// Add the nodes of one language to an empty tree, collapsed, each with its 1-based position
// in the table (the index of TabCode, TabExemple and TabDescription) as its Qt::UserRole data.
void ConstruireArbre(QTreeWidget& TreeView1, qint16 langue = LangueActive);
void ConstruireArbreFR(QTreeWidget& TreeView1);
void ConstruireArbreEN(QTreeWidget& TreeView1);

} // namespace Module1
