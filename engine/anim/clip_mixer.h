#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/animated_property.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/ref.h"

namespace engine {

// Samples clips onto the objects below one root and writes the result. Each frame: Begin,
// Add every playing clip with its weight, Apply. A property animated by several clips gets
// their weighted mean (so a crossfade or a blend moves smoothly between them); one animated
// by a single clip gets that clip's value whatever its weight; asset properties take the key
// of the heaviest clip. Properties no clip animates this frame are left alone.
//
// Bindings are resolved the first time they are written and kept through Ref handles; a
// target that is missing is reported once and skipped. Rebind forgets them all (after
// children were added or replaced).
class ClipMixer {
public:
    void SetRoot(GameObject* root);
    GameObject* root() const { return root_.get(); }

    void Begin();
    void Add(const AnimationClip& clip, float localTime, float weight);
    void Apply();
    void Rebind();

private:
    struct Slot {
        std::string path;
        std::string type;
        std::string property;
        Ref<Object> target;
        const PropertyAccessor* accessor = nullptr;
        bool resolved = false;
        bool reported = false;
        bool touched = false;
        float sum[4] = {};
        float weight[4] = {};
        float assetWeight = -1.0f;
        const AssetKey* assetKey = nullptr;
    };
    struct CurveSlot {
        int slot;
        int channel;  // -1: every channel of a one-channel property
    };
    struct BoundClip {
        std::vector<CurveSlot> curves;
        std::vector<int> assetCurves;
    };

    int SlotFor(const std::string& path, const std::string& type, const std::string& property);
    const BoundClip& Bind(const AnimationClip& clip);
    bool Resolve(Slot& slot);

    Ref<GameObject> root_;
    std::vector<Slot> slots_;
    std::unordered_map<std::string, int> slotIndex_;
    std::unordered_map<uint64_t, BoundClip> clips_;
    std::vector<int> touched_;
};

}  // namespace engine
