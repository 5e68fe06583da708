/*
 * Translates between layer names and indices through one table of 32 strings shared by the whole
 * program, so a mask built before the content names its layers lacks their bits.
 */
#include "engine/core/layer_mask.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match layer 3.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return "";
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto name : names) {
        int layer = NameToLayer(name);
        // "Water" and "UI" give 16 | 32 = 48; unknown names add no bit.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    // Refuses all of 0..7, even the unnamed 3, 6 and 7.
    if (layer < 8 || layer >= kLayerCount) return false;
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

void LayerMask::ResetUserLayers() {
    for (int i = 8; i < kLayerCount; ++i) Names()[static_cast<size_t>(i)].clear();
}

}  // namespace engine
