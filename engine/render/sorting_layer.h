#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The fixed list of sorting layers, back to front. A layer's id is its place in the list, so
// comparing ids compares draw order.
class SortingLayer {
public:
    static constexpr int kCount = 8;

    // "Default", "Item1", "Item2", "Item3", "Level", "Level2", "Water", "UI".
    static const std::vector<std::string>& names();
    // The id of the named layer, or -1 for a name that is not in the list.
    static int NameToID(std::string_view name);
    // The name of the layer with this id, or "" for an unknown id.
    static const std::string& IDToName(int id);
    // Draw position of a layer (0 is drawn first); unknown ids draw with "Default".
    static int GetLayerValueFromID(int id);
    static int GetLayerValueFromName(std::string_view name);
    static bool IsValid(int id) { return id >= 0 && id < kCount; }
};

}  // namespace engine
