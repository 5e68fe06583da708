/*
 * Takes a snapshot of the playfield in view and describes it by index. Look collects the visible
 * items and objects; the constructor copies the items' data into parallel vectors, and the Find
 * steps add diamonds, boxes and bombs in vectors of their own. ReachOf translates the components a
 * search returns into those indices. StripeReach and LineReach run such searches on demand and
 * keep the results, and Worth hands the finished field to outcome_ to rate a chain.
 */
#include "game/bot/bot_field.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/text.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_healthable_component.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/specials/diamond.h"
#include "game/items/i_highlightable_component.h"
#include "game/specials/gift_box.h"
#include "game/specials/multicolor.h"
#include "game/specials/spiral_bomb.h"
#include "game/specials/striped.h"

namespace game {
namespace {

engine::Vector2 PositionOf(const engine::GameObject& object) { return object.transform()->position(); }

// The hits a box shows on its counter; the count it keeps when it shows none.
int HitsShown(const GiftBox& box) {
    // The whole text must be a number: "12" gives 12, while "12x" or an empty text falls through
    // to the health component.
    if (const engine::Text* counter = box.textHealth.get()) {
        const std::string& text = counter->text;
        int shown = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), shown);
        if (error == std::errc() && end == text.data() + text.size()) return shown;
    }
    const IHealthableComponent* health = box.healthableComponent.get();
    if (!health) health = box.GetComponent<IHealthableComponent>();
    // A box with neither a readable counter nor health counts as 0, which makes FindBoxes leave it
    // out.
    return health ? health->health : 0;
}

}  // namespace

float BotField::RadiusOf(const engine::GameObject& object) {
    const auto* collider = object.GetComponent<engine::Collider2D>();
    // Without a collider in the physics world there are no bounds to measure, so half a unit
    // stands in.
    if (!collider || !collider->inWorld()) return 0.5f;
    const engine::Vector3 extents = collider->bounds().extents;
    // The smaller half-extent, the radius of the largest circle that fits inside the bounds.
    return std::min(extents.x, extents.y);
}

// Entry i of every vector filled here belongs to items_[i], so they must grow together and items_
// must keep its order. Items must not be null. The direction is reduced to its sign, with 0
// counted as positive.
BotField::BotField(std::vector<IColorableComponent*> items, engine::Rect view, float direction)
    : items_(std::move(items)), view_(view), direction_(direction < 0.0f ? -1.0f : 1.0f) {
    for (size_t i = 0; i < items_.size(); ++i) {
        index_.emplace(items_[i], i);
        positions_.push_back(PositionOf(*items_[i]->gameObject()));
        radii_.push_back(RadiusOf(*items_[i]->gameObject()));
        const IDestroyableComponent* destroyable = items_[i]->destroyable();
        // An item that cannot be destroyed still gets an entry, worth 0, to keep the indices
        // aligned.
        scores_.push_back(destroyable ? destroyable->score : 0);
        colors_.push_back(items_[i]->color);
        striped_.push_back(items_[i]->GetComponent<Striped>());
        multicolor_.push_back(items_[i]->GetComponent<Multicolor>() ? 1 : 0);
    }
}

BotField BotField::Look(Camera2DFollow& follow, bool lastMove) {
    BotField field(follow.GetVisibleItems(), follow.VisibleRect(), Camera2DFollow::direction);
    field.lastMove_ = lastMove;
    std::vector<const game::Diamond*> diamonds;
    std::vector<const GiftBox*> boxes;
    std::vector<SpiralBomb*> bombs;
    for (engine::GameObject* object : follow.GetVisibleObjects()) {
        // An object goes into the first list that matches, so one that carries several of these
        // components is counted once.
        if (const auto* diamond = object->GetComponent<game::Diamond>())
            diamonds.push_back(diamond);
        else if (const auto* box = object->GetComponent<GiftBox>())
            boxes.push_back(box);
        else if (auto* bomb = object->GetComponent<SpiralBomb>())
            bombs.push_back(bomb);
    }
    // The order matters from here on: FindBombs resolves blasts against the boxes already listed,
    // and FindObstaclesBeside needs both boxes and bombs.
    field.FindDiamonds(diamonds);
    field.FindBoxes(boxes);
    field.FindBombs(bombs);
    field.FindObstaclesBeside();
    return field;
}

void BotField::FindDiamonds(const std::vector<const game::Diamond*>& inView) {
    // A goal line shows as soon as any of it is in view.
    std::vector<engine::Rect> lines;
    for (engine::GameObject* line : engine::Runtime::Get().FindGameObjectsWithTag(game::Diamond::kGoalLineTag)) {
        const auto* collider = line->GetComponent<engine::Collider2D>();
        if (!collider || !collider->inWorld()) continue;
        const engine::Bounds bounds = collider->bounds();
        const engine::Rect rect = engine::Rect::MinMaxRect(bounds.min().x, bounds.min().y, bounds.max().x, bounds.max().y);
        // Lines outside the view are dropped, so a diamond whose line is out of sight is measured
        // to the edge of the view instead.
        if (rect.Overlaps(view_)) lines.push_back(rect);
    }
    for (const game::Diamond* diamond : inView) {
        if (diamond->Collected) continue;
        // Out of the simulation: on its way out of an opened box, collected in a moment.
        if (const auto* body = diamond->GetComponent<engine::Rigidbody2D>(); body && !body->simulated) continue;
        const engine::Vector2 at = PositionOf(*diamond->gameObject());
        const float radius = RadiusOf(*diamond->gameObject());
        const float gap = GapToGoalLine(at, radius, lines);
        // One value per item, 0 for those that do not hold the diamond up; the finished vector
        // sits in sink_ at the diamond's own index.
        std::vector<float> sink(items_.size(), 0.0f);
        for (size_t i = 0; i < items_.size(); ++i) {
            // The item's centre, measured from the diamond's along the sinking direction. Zero or
            // less means beside or behind it; an item whose near edge lies past the goal line is
            // skipped as well.
            const float along = Ahead(at, positions_[i].y);
            // Only what lies between the diamond and its line holds it up.
            if (along <= 0.0f || along - radii_[i] > gap + radius) continue;
            // The two touch only while their sideways distance is below the sum of their radii, so
            // offCentre runs from 0 for dead centre to 1 for a bare graze.
            const float reach = radius + radii_[i];
            const float offCentre = std::abs(positions_[i].x - at.x) / reach;
            if (offCentre >= 1.0f) continue;
            // A centred item counts with its full diameter, less towards the side: with radii 0.5
            // and 0.4 and 0.45 between the centres sideways, offCentre is 0.5 and the item is
            // worth 0.4 of its 0.8.
            sink[i] = (1.0f - offCentre) * 2.0f * radii_[i];
        }
        diamonds_.push_back({at, radius, gap});
        sink_.push_back(std::move(sink));
    }
}

// The distance the diamond sinks before it touches the nearest goal line ahead that lies
// across its path; with none in sight, the distance to the edge of the view ahead.
float BotField::GapToGoalLine(engine::Vector2 position, float radius, const std::vector<engine::Rect>& lines) const {
    // Infinity marks that no line has qualified yet, and std::min replaces it with the first real
    // distance.
    float gap = std::numeric_limits<float>::infinity();
    for (const engine::Rect& line : lines) {
        // The line has to overlap the diamond's width, or the diamond would sink past it.
        if (line.xMax() < position.x - radius || line.xMin() > position.x + radius) continue;
        // A positive direction sinks towards smaller y, so the upper edge of the line is met
        // first.
        const float nearEdge = direction_ > 0.0f ? line.yMax() : line.yMin();
        const float distance = Ahead(position, nearEdge) - radius;
        // Accepts a line the diamond already touches, as long as its near edge is not behind the
        // diamond's centre; such a gap can be negative and is raised to kMinGap at the end.
        if (distance >= -radius) gap = std::min(gap, distance);
    }
    if (std::isinf(gap)) {
        const float viewEdge = direction_ > 0.0f ? view_.yMin() : view_.yMax();
        // An empty view has no edge to measure to, so the fixed kUnseenGap is used.
        gap = view_.height > 0.0f ? Ahead(position, viewEdge) - radius : kUnseenGap;
    }
    return std::max(gap, kMinGap);
}

void BotField::FindBoxes(const std::vector<const GiftBox*>& inView) {
    for (const GiftBox* box : inView) {
        const auto* collider = box->GetComponent<engine::Collider2D>();
        const int hitsLeft = HitsShown(*box);
        // A box with no hits left is ignored, as is one whose collider is out of the physics
        // world.
        if (!collider || !collider->inWorld() || hitsLeft <= 0) continue;
        boxObjects_.push_back(box);
        boxes_.push_back({PositionOf(*box->gameObject()), hitsLeft});
        const engine::Vector3 extents = collider->bounds().extents;
        // The half-diagonal is added to the search radius: half-extents of 0.3 and 0.4 add 0.5.
        // For a box centred on its position, a search around an item farther away than this cannot
        // touch it, which lets FindObstaclesBeside skip it.
        boxReach_.push_back(IDestroyableComponent::kAroundRadius + engine::Vector2{extents.x, extents.y}.magnitude());
    }
}

void BotField::FindBombs(const std::vector<SpiralBomb*>& inView) {
    for (SpiralBomb* bomb : inView) {
        const auto* collider = bomb->GetComponent<engine::Collider2D>();
        // A bomb already destroyed is left out even if its collider is still in the world.
        if (bomb->destroyed || !collider || !collider->inWorld()) continue;
        bombObjects_.push_back(bomb);
        bombs_.push_back(PositionOf(*bomb->gameObject()));
        const engine::Vector3 extents = collider->bounds().extents;
        bombReach_.push_back(IDestroyableComponent::kAroundRadius + engine::Vector2{extents.x, extents.y}.magnitude());
    }
    // Found once all of them are known: a blast sets off the bombs in it.
    for (size_t b = 0; b < bombObjects_.size(); ++b) {
        const engine::Vector2 at = bombs_[b];
        // Pushed in bomb order, so blasts_[b] belongs to bombs_[b]. Boxes, bombs and items outside
        // the snapshot are dropped by ReachOf.
        blasts_.push_back(ReachOf(bombObjects_[b]->GetDestroyItems(engine::Vector3{at.x, at.y, 0.0f})));
    }
}

void BotField::FindObstaclesBeside() {
    // Sized before the early return, so both can be indexed by item even when there are no
    // obstacles.
    boxesBeside_.assign(items_.size(), {});
    bombsBeside_.assign(items_.size(), {});
    if (boxes_.empty() && bombs_.empty()) return;
    for (size_t i = 0; i < items_.size(); ++i) {
        // A cheap distance test first: the physics search below runs only for items that have some
        // box or bomb within reach.
        bool near = false;
        for (size_t b = 0; b < boxes_.size() && !near; ++b)
            near = engine::Vector2::Distance(positions_[i], boxes_[b].position) <= boxReach_[b];
        for (size_t b = 0; b < bombs_.size() && !near; ++b)
            near = engine::Vector2::Distance(positions_[i], bombs_[b]) <= bombReach_[b];
        if (!near) continue;
        // The same search the destruction of an item makes for the obstacles around it.
        for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(
                 positions_[i], IDestroyableComponent::kAroundRadius, engine::LayerMask::kAllLayers)) {
            // Other coloured items are not obstacles, and neither is anything that cannot be
            // destroyed.
            if (collider->GetComponent<IColorableComponent>() || !collider->GetComponent<IDestroyableComponent>())
                continue;
            const auto AddTo = [](std::vector<size_t>& beside, size_t index) {
                // An obstacle with two colliders in the circle would otherwise be listed twice.
                if (std::find(beside.begin(), beside.end(), index) == beside.end()) beside.push_back(index);
            };
            // A collider without a GiftBox looks up null, which boxObjects_ never holds, so
            // nothing is added; the bomb lookup works the same way.
            if (const auto box = std::find(boxObjects_.begin(), boxObjects_.end(), collider->GetComponent<GiftBox>());
                box != boxObjects_.end())
                AddTo(boxesBeside_[i], static_cast<size_t>(box - boxObjects_.begin()));
            if (const auto bomb = std::find(bombObjects_.begin(), bombObjects_.end(), collider->GetComponent<SpiralBomb>());
                bomb != bombObjects_.end())
                AddTo(bombsBeside_[i], static_cast<size_t>(bomb - bombObjects_.begin()));
        }
    }
}

BotField::Reach BotField::ReachOf(const std::vector<IHighlightableComponent*>& found) const {
    Reach reach;
    for (IHighlightableComponent* look : found) {
        if (!look) continue;
        if (const auto* colour = look->GetComponent<IColorableComponent>()) {
            // IndexOf answers items_.size() for an item outside the snapshot, and that one is left
            // out.
            if (const size_t i = IndexOf(colour); i < items_.size()) reach.items.push_back(i);
            continue;
        }
        const GiftBox* box = look->GetComponent<GiftBox>();
        // The null test keeps a component without a GiftBox from counting as a match.
        if (const auto at = std::find(boxObjects_.begin(), boxObjects_.end(), box); box && at != boxObjects_.end())
            reach.boxes.push_back(static_cast<size_t>(at - boxObjects_.begin()));
        const SpiralBomb* bomb = look->GetComponent<SpiralBomb>();
        if (const auto at = std::find(bombObjects_.begin(), bombObjects_.end(), bomb); bomb && at != bombObjects_.end())
            reach.bombs.push_back(static_cast<size_t>(at - bombObjects_.begin()));
    }
    return reach;
}

// The item must have a Striped component, as striped_[item] is dereferenced on the first request
// for a pair. Its stripe is searched as if it stood at the position of `centre`, which may be
// another item's.
const BotField::Reach& BotField::StripeReach(size_t item, size_t centre) const {
    // Unique for each pair, since centre is below the item count: with 10 items, item 3 at centre
    // 7 gives 37.
    const size_t key = item * items_.size() + centre;
    if (const auto known = stripeReach_.find(key); known != stripeReach_.end()) return known->second;
    const engine::Vector2 at = positions_[centre];
    return stripeReach_.emplace(key, ReachOf(striped_[item]->GetDestroyItems(engine::Vector3{at.x, at.y, 0.0f})))
        .first->second;
}

const BotField::Reach& BotField::LineReach(Line line, size_t centre) const {
    const size_t key = static_cast<size_t>(line) * items_.size() + centre;
    // Later calls get the stored result, so it describes the playfield as it was at the first
    // request.
    if (const auto known = lineReach_.find(key); known != lineReach_.end()) return known->second;
    const engine::Vector3 at{positions_[centre].x, positions_[centre].y, 0.0f};
    const engine::GameObject* self = items_[centre]->gameObject();
    std::vector<IHighlightableComponent*> found;
    switch (line) {
        case Line::Row: found = Striped::GetRowRaycast(at, self); break;
        case Line::Column: found = Striped::GetColumnRaycast(at, self); break;
        case Line::LeftDiagonal: found = Striped::GetLeftDiagonal(at, self); break;
        case Line::RightDiagonal: found = Striped::GetRightDiagonal(at, self); break;
    }
    return lineReach_.emplace(key, ReachOf(found)).first->second;
}

size_t BotField::IndexOf(const IColorableComponent* item) const {
    const auto found = index_.find(item);
    // The item count serves as "not found", so callers must compare against it before indexing.
    return found == index_.end() ? items_.size() : found->second;
}

ChainWorth BotField::Worth(std::span<IColorableComponent* const> chain) const { return outcome_.Rate(*this, chain); }

}  // namespace game
