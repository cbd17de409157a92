#pragma once
// Where the catalogue table puts the nodes the main window's tests click, so that a node added
// before one moves it without touching the tests.

#include "catalogue/LanguageTexts.h"

#include <QByteArray>

// The node of the levels' cheat, whose description is longer than its box, and the category
// it lies in; where the table puts them, so that a node added before them moves them.
inline int LevelEntry()
{
    for (int i = 0; i < Module1::TextesEN.nodeCount; ++i)
        if (QByteArray(Module1::TextesEN.catalogue[i].code).startsWith("TravelGate "))
            return i + 1;
    return 0;
}

inline int LevelCategory()
{
    int category = 0;
    for (int i = 0; i < LevelEntry(); ++i)
        if (Module1::TextesEN.catalogue[i].kind == Module1::NodeKind::Category)
            category = i + 1;
    return category;
}

// The first cheat entry of the table, and the one after it in the same category.
inline int FirstEntry()
{
    for (int i = 0; i < Module1::TextesEN.nodeCount; ++i)
        if (Module1::TextesEN.catalogue[i].kind == Module1::NodeKind::Entry)
            return i + 1;
    return 0;
}

inline int SecondEntry()
{
    const int next = FirstEntry() + 1;
    return next <= Module1::TextesEN.nodeCount && Module1::TextesEN.catalogue[next - 1].kind == Module1::NodeKind::Entry ? next : 0;
}
