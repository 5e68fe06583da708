#pragma once
#include <cstddef>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/render/rect.h"
#include "game/bot/chain_worth.h"

namespace engine {
class GameObject;
}

namespace game {

class Camera2DFollow;
class Diamond;
class GiftBox;
class IColorableComponent;

// The field as the bot sees it at one moment, read the way a player reads the screen: the
// items in view (the camera follower's visible items, in its order) with their positions and
// sizes, the free diamonds and goal lines in view, the gift boxes in view with the hits their
// counters show. From that it tells what a chain is worth (see bot_policy.h): how far it
// brings the diamonds on and what it scores.
class BotField {
public:
    // Used when no goal line is in sight and the view has no extent to measure to.
    static constexpr float kUnseenGap = 5.0f;
    // A diamond closer to its line than this counts as this close.
    static constexpr float kMinGap = 0.1f;

    // A free diamond in view, and how far it still has to sink to touch its goal line.
    struct DiamondInView {
        engine::Vector2 position;
        float radius = 0.0f;
        float gap = 0.0f;
    };
    // A gift box in view with hits left.
    struct BoxInView {
        engine::Vector2 position;
        int hitsLeft = 0;
    };

    // What `follow`'s camera shows now.
    static BotField Look(Camera2DFollow& follow);

    const std::vector<IColorableComponent*>& items() const { return items_; }
    const std::vector<DiamondInView>& diamonds() const { return diamonds_; }
    const std::vector<BoxInView>& boxes() const { return boxes_; }

    // What dragging `chain` (items of this field) would do.
    ChainWorth Worth(std::span<IColorableComponent* const> chain) const;

    // An object's size as drawn: the smaller half extent of its collider, or a standard
    // item's 0.5 when it has none in the world.
    static float RadiusOf(const engine::GameObject& object);

private:
    BotField(std::vector<IColorableComponent*> items, engine::Rect view, float direction);

    size_t IndexOf(const IColorableComponent* item) const;
    // How far ahead of `from` in the falling direction `y` lies.
    float Ahead(engine::Vector2 from, float y) const { return (from.y - y) * direction_; }
    void FindDiamonds(const std::vector<const game::Diamond*>& inView);
    float GapToGoalLine(engine::Vector2 position, float radius, const std::vector<engine::Rect>& lines) const;
    void FindBoxes(const std::vector<const GiftBox*>& inView);

    std::vector<IColorableComponent*> items_;
    engine::Rect view_;
    float direction_ = 1.0f;
    std::unordered_map<const IColorableComponent*, size_t> index_;
    std::vector<engine::Vector2> positions_;
    std::vector<float> radii_;
    std::vector<int> scores_;
    std::vector<DiamondInView> diamonds_;
    std::vector<BoxInView> boxes_;
    // How far each item, gone, lets each diamond sink: sink_[diamond][item].
    std::vector<std::vector<float>> sink_;
    // The boxes each item's destruction hits, as indices into boxes_.
    std::vector<std::vector<size_t>> boxesBeside_;
    // Worth's tallies, kept so that rating thousands of chains allocates nothing.
    mutable std::vector<float> sunk_;
    mutable std::vector<int> hits_;
};

}  // namespace game
