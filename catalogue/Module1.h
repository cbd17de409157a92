#pragma once
// Program-wide state shared by every window: the three text tables addressed by
// tree position, the general information and the active language.
// Module1 is one namespace over several folders, each routine kept with the only
// code that needs it so that the layering holds: the lang.dat routines in startup/
// (PreferenceFile.h), the mail link in about/ (Mail.h) and the program's icon in
// program_icon/ (ProgramIcon.h), which every window shows.

#include "catalogue/Layout.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>

namespace platform {
class TreeView;
}

namespace Module1 {

// A fixed table of 31 texts, indices 0 to 30. Every access is checked: an index
// outside the bounds raises SubscriptOutOfRange instead of touching memory.
class TextArray {
public:
    static constexpr int LowerBound = 0;
    static constexpr int UpperBound = NodeCount;

    QString& operator()(int index);
    const QString& operator()(int index) const;

private:
    std::array<QString, UpperBound + 1> m_cells;
};

extern TextArray TabCode;        // syntax of the cheat code of a node
extern TextArray TabExemple;     // example of use of that code
extern TextArray TabDescription; // description of a node
extern QString InfoGenerale;     // general information of the active language
extern qint16 LangueActive;      // 0 none chosen yet, 1 French, anything else English

// Of a window's two caption tables, the one of `langue` (the active language unless
// given): French for 1, English for anything else, as every language test reads.
template <typename Captions>
const Captions& SelonLangue(const Captions& french, const Captions& english, qint16 langue = LangueActive)
{
    return langue == 1 ? french : english;
}

// Fill every written cell and InfoGenerale with the texts of one language.
void RemplirTextesFR();
void RemplirTextesEN();

// Add the NodeCount nodes of one language to an empty tree, then show the general
// information through `AfficherInfo`. The filling routine of the same language
// must have run first.
void ConstruireArbreFR(platform::TreeView& TreeView1, const std::function<void()>& AfficherInfo);
void ConstruireArbreEN(platform::TreeView& TreeView1, const std::function<void()>& AfficherInfo);

} // namespace Module1
