#pragma once
#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/serial/reflect.h"
#include "engine/ui/text.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_healthable_component.h"
#include "game/items/i_hittable.h"

namespace game {

// An obstacle that takes a number of hits and then opens: the diamond inside comes out and
// is collected a second later, and striped items fly out onto random items near the middle
// of the view and take their places, in their colours. Until it opens, a hit only counts
// down the number shown on the box.
class GiftBox : public engine::Behaviour, public IHittable {
public:
    using Candidates = std::vector<IColorableComponent*>;
    // Puts the candidates in a random order.
    using Shuffle = std::function<Candidates(Candidates)>;

    static constexpr const char* kDiamondTag = "diamond_midle";
    static constexpr const char* kStripedTag = "striped";
    static constexpr float kDiamondCollectSeconds = 1.0f;
    // Items this close to the camera's position are candidates.
    static constexpr float kCandidateRadius = 10.0f;
    // The first two picks closer than this are picked once more.
    static constexpr float kMinPickDistance = 2.0f;

    // authored
    engine::Ref<IHealthableComponent> healthableComponent;  // found at start when unset
    engine::Ref<engine::Text> textHealth;                   // shows the hits left
    int specialItems = 2;                                   // striped items released

    // lifecycle
    void Start() override;

    // IHittable: one hit. The callback (the rest of the box's destruction) runs only when this
    // hit opens the box. A box at 0 or less counts further down and never opens.
    void Hit(engine::Vector2 position, std::function<void()> callback) override;
    // Opens the box: collider off, the diamond out, the striped items on their way. With
    // fewer candidates than specialItems, one striped item flies per candidate.
    void OnOpenStarted();

    // The items near `around` a striped item may land on: items (with an Item part) that are
    // neither being destroyed nor just handed out by the pool.
    static Candidates FindCandidates(engine::Vector2 around);
    // The first `count` of the shuffled candidates; when the first two lie closer than
    // kMinPickDistance, the first `count` of a second shuffle, whatever they are.
    static Candidates PickTargets(const Candidates& candidates, int count, const Shuffle& shuffle);
    // The engine's seeded generator, so a run with one seed picks the same items.
    static Candidates RandomOrder(Candidates candidates);

private:
    void ShowHealth();
    void ReleaseDiamond(engine::Vector2 at);
    void ReleaseStriped(engine::Vector2 at, const Candidates& picks);
};

}  // namespace game

REFLECT(game::GiftBox, healthableComponent, textHealth, specialItems)
