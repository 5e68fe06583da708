/*
 * Maps sorting layer names to ids and back through one fixed table, where a layer's index serves
 * as both its id and its draw value.
 */
#include "engine/render/sorting_layer.h"

namespace engine {

const std::vector<std::string>& SortingLayer::names() {
    static const std::vector<std::string> kNames = {"Default", "Item1", "Item2", "Item3",
                                                    "Level",   "Level2", "Water", "UI"};
    return kNames;
}

int SortingLayer::NameToID(std::string_view name) {
    const auto& list = names();
    for (int i = 0; i < kCount; ++i)
        if (list[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& SortingLayer::IDToName(int id) {
    static const std::string kNone;
    return IsValid(id) ? names()[static_cast<size_t>(id)] : kNone;
}

int SortingLayer::GetLayerValueFromID(int id) { return IsValid(id) ? id : 0; }

// An unknown name becomes -1 and then 0, so it draws with "Default"; "Water" gives 6.
int SortingLayer::GetLayerValueFromName(std::string_view name) { return GetLayerValueFromID(NameToID(name)); }

}  // namespace engine
