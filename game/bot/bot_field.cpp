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
#include "game/specials/gift_box.h"
#include "game/specials/touch_counter.h"

namespace game {
namespace {

engine::Vector2 PositionOf(const engine::GameObject& object) { return object.transform()->position(); }

// The hits a box shows on its counter; the count it keeps when it shows none.
int HitsShown(const GiftBox& box) {
    if (const engine::Text* counter = box.textHealth.get()) {
        const std::string& text = counter->text;
        int shown = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), shown);
        if (error == std::errc() && end == text.data() + text.size()) return shown;
    }
    const IHealthableComponent* health = box.healthableComponent.get();
    if (!health) health = box.GetComponent<IHealthableComponent>();
    return health ? health->health : 0;
}

}  // namespace

float BotField::RadiusOf(const engine::GameObject& object) {
    const auto* collider = object.GetComponent<engine::Collider2D>();
    if (!collider || !collider->inWorld()) return 0.5f;
    const engine::Vector3 extents = collider->bounds().extents;
    return std::min(extents.x, extents.y);
}

BotField::BotField(std::vector<IColorableComponent*> items, engine::Rect view, float direction)
    : items_(std::move(items)), view_(view), direction_(direction < 0.0f ? -1.0f : 1.0f) {
    for (size_t i = 0; i < items_.size(); ++i) {
        index_.emplace(items_[i], i);
        positions_.push_back(PositionOf(*items_[i]->gameObject()));
        radii_.push_back(RadiusOf(*items_[i]->gameObject()));
        const IDestroyableComponent* destroyable = items_[i]->destroyable();
        scores_.push_back(destroyable ? destroyable->score : 0);
    }
}

BotField BotField::Look(Camera2DFollow& follow) {
    BotField field(follow.GetVisibleItems(), follow.VisibleRect(), Camera2DFollow::direction);
    std::vector<const game::Diamond*> diamonds;
    std::vector<const GiftBox*> boxes;
    for (engine::GameObject* object : follow.GetVisibleObjects()) {
        if (const auto* diamond = object->GetComponent<game::Diamond>())
            diamonds.push_back(diamond);
        else if (const auto* box = object->GetComponent<GiftBox>())
            boxes.push_back(box);
    }
    field.FindDiamonds(diamonds);
    field.FindBoxes(boxes);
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
        if (rect.Overlaps(view_)) lines.push_back(rect);
    }
    for (const game::Diamond* diamond : inView) {
        if (diamond->Collected) continue;
        // Out of the simulation: on its way out of an opened box, collected in a moment.
        if (const auto* body = diamond->GetComponent<engine::Rigidbody2D>(); body && !body->simulated) continue;
        const engine::Vector2 at = PositionOf(*diamond->gameObject());
        const float radius = RadiusOf(*diamond->gameObject());
        const float gap = GapToGoalLine(at, radius, lines);
        std::vector<float> sink(items_.size(), 0.0f);
        for (size_t i = 0; i < items_.size(); ++i) {
            const float along = Ahead(at, positions_[i].y);
            // Only what lies between the diamond and its line holds it up.
            if (along <= 0.0f || along - radii_[i] > gap + radius) continue;
            const float reach = radius + radii_[i];
            const float offCentre = std::abs(positions_[i].x - at.x) / reach;
            if (offCentre >= 1.0f) continue;
            sink[i] = (1.0f - offCentre) * 2.0f * radii_[i];
        }
        diamonds_.push_back({at, radius, gap});
        sink_.push_back(std::move(sink));
    }
}

// The distance the diamond sinks before it touches the nearest goal line ahead that lies
// across its path; with none in sight, the distance to the edge of the view ahead.
float BotField::GapToGoalLine(engine::Vector2 position, float radius, const std::vector<engine::Rect>& lines) const {
    float gap = std::numeric_limits<float>::infinity();
    for (const engine::Rect& line : lines) {
        if (line.xMax() < position.x - radius || line.xMin() > position.x + radius) continue;
        const float nearEdge = direction_ > 0.0f ? line.yMax() : line.yMin();
        const float distance = Ahead(position, nearEdge) - radius;
        if (distance >= -radius) gap = std::min(gap, distance);
    }
    if (std::isinf(gap)) {
        const float viewEdge = direction_ > 0.0f ? view_.yMin() : view_.yMax();
        gap = view_.height > 0.0f ? Ahead(position, viewEdge) - radius : kUnseenGap;
    }
    return std::max(gap, kMinGap);
}

void BotField::FindBoxes(const std::vector<const GiftBox*>& inView) {
    std::vector<const GiftBox*> boxes;
    std::vector<float> reach;
    for (const GiftBox* box : inView) {
        const auto* collider = box->GetComponent<engine::Collider2D>();
        const int hitsLeft = HitsShown(*box);
        if (!collider || !collider->inWorld() || hitsLeft <= 0) continue;
        boxes.push_back(box);
        boxes_.push_back({PositionOf(*box->gameObject()), hitsLeft});
        const engine::Vector3 extents = collider->bounds().extents;
        reach.push_back(IDestroyableComponent::kAroundRadius + engine::Vector2{extents.x, extents.y}.magnitude());
    }
    boxesBeside_.assign(items_.size(), {});
    for (size_t i = 0; i < items_.size(); ++i) {
        bool near = false;
        for (size_t b = 0; b < boxes_.size() && !near; ++b)
            near = engine::Vector2::Distance(positions_[i], boxes_[b].position) <= reach[b];
        if (!near) continue;
        // The same search the destruction of an item makes for the obstacles around it.
        for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(
                 positions_[i], IDestroyableComponent::kAroundRadius, engine::LayerMask::kAllLayers)) {
            if (collider->GetComponent<IColorableComponent>() || !collider->GetComponent<IDestroyableComponent>())
                continue;
            const auto found = std::find(boxes.begin(), boxes.end(), collider->GetComponent<GiftBox>());
            if (found == boxes.end()) continue;
            const size_t b = static_cast<size_t>(found - boxes.begin());
            std::vector<size_t>& beside = boxesBeside_[i];
            if (std::find(beside.begin(), beside.end(), b) == beside.end()) beside.push_back(b);
        }
    }
}

size_t BotField::IndexOf(const IColorableComponent* item) const {
    const auto found = index_.find(item);
    return found == index_.end() ? items_.size() : found->second;
}

ChainWorth BotField::Worth(std::span<IColorableComponent* const> chain) const {
    ChainWorth worth;
    std::vector<float>& sunk = sunk_;
    std::vector<int>& hits = hits_;
    sunk.assign(diamonds_.size(), 0.0f);
    hits.assign(boxes_.size(), 0);
    int sum = 0;
    for (IColorableComponent* item : chain) {
        const size_t i = IndexOf(item);
        if (i == items_.size()) continue;
        sum += scores_[i];
        for (size_t d = 0; d < diamonds_.size(); ++d) sunk[d] += sink_[d][i];
        for (size_t b : boxesBeside_[i]) ++hits[b];
    }
    for (size_t d = 0; d < diamonds_.size(); ++d) worth.diamonds += std::min(sunk[d], diamonds_[d].gap) / diamonds_[d].gap;
    for (size_t b = 0; b < boxes_.size(); ++b)
        worth.diamonds += static_cast<float>(std::min(hits[b], boxes_[b].hitsLeft)) / static_cast<float>(boxes_[b].hitsLeft);
    const int length = static_cast<int>(chain.size());
    worth.score = length * sum + (length >= TouchCounter::kOneLine ? ChainWorth::kStripedItemWorth : 0);
    return worth;
}

}  // namespace game
