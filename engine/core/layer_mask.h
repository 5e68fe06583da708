#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Physics and camera layers 0..31 by name. Built-ins: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI"; the game names 8..31 in its content.
class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr int kAllLayers = -1;

    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string LayerToName(int layer);      // "" when unnamed
    static int GetMask(std::initializer_list<std::string_view> names);
    // Names a user layer (8..31); false for built-in or out-of-range layers.
    static bool SetLayerName(int layer, std::string name);
    static void ResetUserLayers();
};

}  // namespace engine
