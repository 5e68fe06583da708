#include "game/selection/chain_search.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/item.h"
#include "game/items/item_physics_manger.h"
#include "game/items/item_type.h"
#include "game/playfield/game_layers.h"
#include "game/selection/line_manager.h"
#include "game/selection/selection_manager.h"

namespace game {
namespace {

constexpr size_t kMinChain = static_cast<size_t>(SelectionManager::kMinChain);

engine::Vector2 PositionOf(const IColorableComponent& item) { return item.transform()->position(); }

// On the field for good: active, not destroyed, and not already hit and on its way out (the
// last items of a released chain still show for a moment after input is given back).
bool OnTheField(const IColorableComponent& item) {
    if (!item.gameObject()->activeInHierarchy()) return false;
    const IDestroyableComponent* destroyable = item.destroyable();
    const IHighlightableComponent* look = item.highlightable();
    if (!destroyable || destroyable->destroyed || !look || !look->selectable) return false;
    const auto* model = item.GetComponent<Item>();
    return !model || !model->destroying;
}

}  // namespace

ChainSearch::ChainSearch(Items items) : items_(std::move(items)) {
    items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
    for (size_t i = 0; i < items_.size(); ++i) index_.emplace(items_[i], i);
}

bool ChainSearch::CanJoin(const IColorableComponent& item) {
    return OnTheField(item) && item.gameObject()->layer() == GameLayers::kItem;
}

bool ChainSearch::CanBegin(const IColorableComponent& item) {
    if (!CanJoin(item) || item.color < 0) return false;
    const auto* physics = item.GetComponent<ItemPhysicsManger>();
    return !physics || !physics->IsSecret();
}

size_t ChainSearch::IndexOf(const IColorableComponent* item) const {
    const auto found = index_.find(item);
    return found == index_.end() ? items_.size() : found->second;
}

const ChainSearch::Items& ChainSearch::NearOf(IColorableComponent* item) {
    const auto known = near_.find(item);
    if (known != near_.end()) return known->second;
    return near_.emplace(item, item->GetNearMatches()).first->second;
}

// HighlightManager::GetNearMatches, with each item's neighbours asked of the physics once
// per search however many groups and paths ask again.
ChainSearch::Items ChainSearch::CandidateGroup(IColorableComponent* item) {
    Items group{item};
    std::unordered_set<const IColorableComponent*> found{item};
    CollectGroup(item, group, found);
    return group;
}

void ChainSearch::CollectGroup(IColorableComponent* current, Items& group,
                               std::unordered_set<const IColorableComponent*>& found) {
    // The map keeps its entries in place as it grows, so the list stays valid while deeper
    // calls add others.
    for (IColorableComponent* neighbour : NearOf(current)) {
        if (!found.insert(neighbour).second) continue;
        group.push_back(neighbour);
        CollectGroup(neighbour, group, found);
    }
}

const std::vector<ChainSearch::Items>& ChainSearch::Groups() {
    if (groupsFound_) return groups_;
    groupsFound_ = true;
    std::vector<char> grouped(items_.size(), 0);
    for (size_t first = 0; first < items_.size(); ++first) {
        if (grouped[first]) continue;
        Items group;
        std::vector<char> members(items_.size(), 0);
        for (IColorableComponent* member : CandidateGroup(items_[first])) {
            const size_t index = IndexOf(member);
            if (index == items_.size()) continue;
            group.push_back(member);
            members[index] = 1;
            grouped[index] = 1;
        }
        groups_.push_back(std::move(group));
        inGroup_.push_back(std::move(members));
    }
    return groups_;
}

ChainSearch::Items ChainSearch::FirstChainGroup() {
    for (IColorableComponent* item : items_) {
        Items group;
        for (IColorableComponent* member : CandidateGroup(item))
            if (IndexOf(member) < items_.size()) group.push_back(member);
        if (group.size() >= kMinChain) return group;
    }
    return {};
}

void ChainSearch::FindNeighbours() {
    if (neighboursFound_) return;
    neighboursFound_ = true;
    neighbours_.assign(items_.size(), {});
    // The touching rule is asked from each side once: a multicolour item lists only other
    // multicolour items, though every coloured neighbour counts it as touching.
    for (size_t i = 0; i < items_.size(); ++i) {
        for (IColorableComponent* near : NearOf(items_[i])) {
            const size_t j = IndexOf(near);
            if (j == items_.size() || j == i) continue;
            neighbours_[i].push_back(j);
            neighbours_[j].push_back(i);
        }
    }
    for (std::vector<size_t>& list : neighbours_) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
}

bool ChainSearch::MayFollow(size_t last, size_t next, int color, size_t group) const {
    if (onPath_[next] || !inGroup_[group][next]) return false;
    const IColorableComponent& item = *items_[next];
    if (item.color != color && item.color != kNoColor) return false;
    if (!CanJoin(item)) return false;
    return engine::Vector2::Distance(PositionOf(*items_[last]), PositionOf(item)) <= LineManager::kGapDistance;
}

void ChainSearch::ForEachPath(size_t budget, const std::function<void(Path)>& visit) {
    Groups();
    FindNeighbours();
    stepsTaken_ = 0;
    onPath_.assign(items_.size(), 0);

    size_t sizesLeft = 0;
    for (const Items& group : groups_)
        if (group.size() >= kMinChain) sizesLeft += group.size();
    for (size_t g = 0; g < groups_.size(); ++g) {
        const Items& group = groups_[g];
        if (group.size() < kMinChain) continue;
        // This group's share of what is left, by its size; what it leaves goes on.
        const size_t left = budget - stepsTaken_;
        size_t groupBudget = left * group.size() / sizesLeft;
        sizesLeft -= group.size();
        const size_t groupStart = stepsTaken_;
        std::vector<size_t> starts;
        for (size_t i = 0; i < items_.size(); ++i)
            if (inGroup_[g][i] && CanBegin(*items_[i])) starts.push_back(i);
        for (size_t s = 0; s < starts.size(); ++s) {
            const size_t groupLeft = groupBudget - (stepsTaken_ - groupStart);
            SearchFrom(starts[s], g, groupLeft / (starts.size() - s), visit);
        }
    }
}

void ChainSearch::SearchFrom(size_t start, size_t group, size_t budget, const std::function<void(Path)>& visit) {
    if (budget == 0) return;
    const int color = items_[start]->color;
    const size_t limit = stepsTaken_ + budget;
    pathIndices_.assign(1, start);
    path_.assign(1, items_[start]);
    onPath_[start] = 1;
    ++stepsTaken_;
    // Depth first without recursion: `next` holds, for each item on the path, how far along
    // its neighbour list the search has come.
    std::vector<size_t> next(1, 0);
    while (!pathIndices_.empty()) {
        const size_t last = pathIndices_.back();
        const std::vector<size_t>& around = neighbours_[last];
        size_t& cursor = next.back();
        while (cursor < around.size() && !MayFollow(last, around[cursor], color, group)) ++cursor;
        if (cursor == around.size() || stepsTaken_ >= limit) {
            onPath_[last] = 0;
            pathIndices_.pop_back();
            path_.pop_back();
            next.pop_back();
            continue;
        }
        const size_t chosen = around[cursor++];
        pathIndices_.push_back(chosen);
        path_.push_back(items_[chosen]);
        onPath_[chosen] = 1;
        next.push_back(0);
        ++stepsTaken_;
        if (path_.size() >= kMinChain) visit(Path(path_));
    }
}

std::vector<ChainSearch::Items> ChainSearch::Paths(size_t budget) {
    std::vector<Items> paths;
    ForEachPath(budget, [&paths](Path path) { paths.emplace_back(path.begin(), path.end()); });
    return paths;
}

}  // namespace game
