#pragma once
// The built-in texts of one language, as the filling and building routines walk
// them. Texts are UTF-8; a null pointer marks a cell that is never written.

#include "catalogue/Layout.h"
#include "catalogue/Module1.h"

namespace Module1 {

struct CatalogueRow {
    const char* node;        // caption of the tree node
    const char* code;        // TabCode
    const char* example;     // TabExemple
    const char* description; // TabDescription (the level text is assembled)
};

struct CatalogueTexts {
    CatalogueRow rows[NodeCount];   // indices 1 to NodeCount
    const char* levelText[5];       // the description at LevelTextIndex, in five pieces
    const char* generalInfo[4];     // InfoGenerale, in four pieces
};

extern const CatalogueTexts TextesFR;
extern const CatalogueTexts TextesEN;

void Remplir(const CatalogueTexts& texts);
void Construire(const CatalogueTexts& texts, platform::TreeView& TreeView1,
                const std::function<void()>& AfficherInfo);

} // namespace Module1
