#pragma once
#include <cstddef>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/render/rect.h"
#include "game/bot/chain_outcome.h"
#include "game/bot/chain_worth.h"

namespace engine {
class GameObject;
}

namespace game {

class Camera2DFollow;
class Diamond;
class GiftBox;
class IColorableComponent;
class IHighlightableComponent;
class SpiralBomb;
class Striped;

// The field as the bot sees it at one moment, read the way a player reads the screen: the
// items in view (the camera follower's visible items, in its order) with their positions,
// sizes, colours and the specials among them (striped items with the lines their arrows show,
// multicolour items), the free diamonds and goal lines in view, the gift boxes in view with the
// hits their counters show, and the spiral bombs in view. From that it tells what a chain is
// worth (see bot_policy.h): what it and its specials destroy, how far that brings the diamonds
// on, and what it scores.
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

    // What a blast or a line reaches among the things in view, by index into items(), boxes()
    // (once per hit) and bombs().
    struct Reach {
        std::vector<size_t> items;
        std::vector<size_t> boxes;
        std::vector<size_t> bombs;
    };
    // The lines a striped item sweeps, one at a time.
    enum class Line { Row, Column, LeftDiagonal, RightDiagonal };

    // What `follow`'s camera shows now, with `lastMove` when the top bar shows the move about
    // to be made is the last one.
    static BotField Look(Camera2DFollow& follow, bool lastMove = false);
    // No move comes after this one: a striped item left behind would never be set off.
    bool lastMove() const { return lastMove_; }

    const std::vector<IColorableComponent*>& items() const { return items_; }
    const std::vector<DiamondInView>& diamonds() const { return diamonds_; }
    const std::vector<BoxInView>& boxes() const { return boxes_; }
    const std::vector<engine::Vector2>& bombs() const { return bombs_; }

    // What dragging `chain` (items of this field) would do.
    ChainWorth Worth(std::span<IColorableComponent* const> chain) const;

    // The facts a chain's outcome is reckoned from, by item index.
    size_t IndexOf(const IColorableComponent* item) const;
    int ColorOf(size_t item) const { return colors_[item]; }
    int ScoreOf(size_t item) const { return scores_[item]; }
    bool IsStriped(size_t item) const { return striped_[item] != nullptr; }
    bool IsMulticolor(size_t item) const { return multicolor_[item] != 0; }
    // How far `item`, gone, lets `diamond` sink.
    float Sink(size_t diamond, size_t item) const { return sink_[diamond][item]; }
    // The gift boxes and bombs `item`'s destruction hits.
    const std::vector<size_t>& BoxesBeside(size_t item) const { return boxesBeside_[item]; }
    const std::vector<size_t>& BombsBeside(size_t item) const { return bombsBeside_[item]; }
    // What a bomb's blast destroys.
    const Reach& Blast(size_t bomb) const { return blasts_[bomb]; }
    // What striped `item`'s lines reach, hit with the finger on `centre`
    // (Striped::GetDestroyItems through its position).
    const Reach& StripeReach(size_t item, size_t centre) const;
    // What one line through `centre` would reach, `centre` itself left out: the line of a
    // striped item that takes its place.
    const Reach& LineReach(Line line, size_t centre) const;

    // An object's size as drawn: the smaller half extent of its collider, or a standard
    // item's 0.5 when it has none in the world.
    static float RadiusOf(const engine::GameObject& object);

private:
    BotField(std::vector<IColorableComponent*> items, engine::Rect view, float direction);

    // How far ahead of `from` in the falling direction `y` lies.
    float Ahead(engine::Vector2 from, float y) const { return (from.y - y) * direction_; }
    void FindDiamonds(const std::vector<const game::Diamond*>& inView);
    float GapToGoalLine(engine::Vector2 position, float radius, const std::vector<engine::Rect>& lines) const;
    void FindBoxes(const std::vector<const GiftBox*>& inView);
    void FindBombs(const std::vector<SpiralBomb*>& inView);
    // The obstacles each item's destruction hits (IDestroyableComponent::DestroyAround).
    void FindObstaclesBeside();
    Reach ReachOf(const std::vector<IHighlightableComponent*>& found) const;

    std::vector<IColorableComponent*> items_;
    engine::Rect view_;
    float direction_ = 1.0f;
    bool lastMove_ = false;
    std::unordered_map<const IColorableComponent*, size_t> index_;
    std::vector<engine::Vector2> positions_;
    std::vector<float> radii_;
    std::vector<int> scores_;
    std::vector<int> colors_;
    std::vector<Striped*> striped_;
    std::vector<char> multicolor_;
    std::vector<DiamondInView> diamonds_;
    std::vector<BoxInView> boxes_;
    std::vector<const GiftBox*> boxObjects_;
    std::vector<float> boxReach_;  // how close an item's centre must be to hit the box
    std::vector<engine::Vector2> bombs_;
    std::vector<SpiralBomb*> bombObjects_;
    std::vector<float> bombReach_;
    std::vector<Reach> blasts_;
    // How far each item, gone, lets each diamond sink: sink_[diamond][item].
    std::vector<std::vector<float>> sink_;
    // The boxes and bombs each item's destruction hits, as indices into boxes_ and bombs_.
    std::vector<std::vector<size_t>> boxesBeside_;
    std::vector<std::vector<size_t>> bombsBeside_;
    // Lines asked for, found once per field: by striped item and centre, by line and centre.
    mutable std::unordered_map<size_t, Reach> stripeReach_;
    mutable std::unordered_map<size_t, Reach> lineReach_;
    mutable ChainOutcome outcome_;
};

}  // namespace game
