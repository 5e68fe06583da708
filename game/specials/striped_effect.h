#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector3.h"
#include "engine/serial/reflect.h"

namespace game {

class IHighlightableComponent;

// The sweep of one striped hit: it sends the shock wave through the items around the lines
// and hits the items found on them, nearest to the blast first, spread over about ten frames.
// It lives on a scene object of its own, made for it, so it outlives the striped item, which
// goes two frames after its hit; the object is removed when the sweep ends.
class StripedEffect : public engine::Behaviour {
public:
    static constexpr const char* kWaveTag = "explosion_wave";
    static constexpr const char* kHostName = "StripedEffect";
    // A sweep pauses after every d-th item, d = max(1, n / kFramesPerSweep) for n items.
    static constexpr int kFramesPerSweep = 10;
    // The pause: the shortest wait there is, which lasts until the next frame.
    static constexpr float kPauseSeconds = 0.000002f;
    // After the last hit, before the sweep reports back.
    static constexpr float kEndSeconds = 0.1f;

    // An item found on a line, in the life it was found in: an item destroyed meanwhile may be
    // back on the field as another item, which the sweep must not hit.
    struct Target {
        engine::Ref<IHighlightableComponent> item;
        uint32_t life = 0;

        static Target Of(IHighlightableComponent* item);
        // The item, while it is still on the field in that life; else null.
        IHighlightableComponent* current() const;
    };
    using Targets = std::vector<Target>;

    // Makes a new scene object with a StripedEffect and starts its sweep (no callback).
    static StripedEffect* StartEffect(Targets items, engine::Vector3 pos, int itemType, Targets animatedItems = {});
    // The sweep: the wave first (the line wave for codes 0 to 2, the ring wave otherwise;
    // none without items), then every item in order of its distance to `pos`, nearest first,
    // hit with its destroy effect on every other one and without waking what lies above it
    // (the striped item woke that already). Items gone meanwhile are skipped. Then, 0.1 s
    // after the last hit, `callback`, and the host object is removed.
    engine::Routine Sweep(Targets items, engine::Vector3 pos, int itemType, Targets animatedItems,
                          std::function<void()> callback);
    // Removes the host object.
    void DestroyEffect();

    // The pause interval of a sweep over `count` items: it pauses after item i when i is a
    // multiple of it.
    static int PauseEvery(int count);
    // `items` in order of their 2D distance to `pos`, nearest first; equal ones keep their order.
    static Targets NearestFirst(Targets items, engine::Vector3 pos);

private:
    static void StartWave(const Targets& items, const Targets& animatedItems, engine::Vector3 pos, int itemType);
};

}  // namespace game

REFLECT(game::StripedEffect)
