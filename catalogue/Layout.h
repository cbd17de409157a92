#pragma once
// The fixed node layout: a node's index is its place in the order of insertion.

namespace Module1 {

enum class NodeKind { Root, Category, Entry };

constexpr int NodeCount = 30;
constexpr int RootIndex = 1;
// The one description assembled from pieces: the cheat for the game's levels.
constexpr int LevelTextIndex = 12;
constexpr int CategoryIndices[] = {2, 6, 11, 13, 18, 20, 26};

constexpr NodeKind KindOf(int index)
{
    if (index == RootIndex)
        return NodeKind::Root;
    for (int category : CategoryIndices)
        if (category == index)
            return NodeKind::Category;
    return NodeKind::Entry;
}

} // namespace Module1
