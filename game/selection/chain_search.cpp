#include "game/selection/chain_search.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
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

// On the field for good: active, not destroyed, not already hit and on its way out (the
// last items of a released chain still show for a moment after input is given back), and
// in the physics world where the finger can touch it (not flying onto another item's place).
bool OnTheField(const IColorableComponent& item) {
    if (!item.gameObject()->activeInHierarchy()) return false;
    const IDestroyableComponent* destroyable = item.destroyable();
    const IHighlightableComponent* look = item.highlightable();
    if (!destroyable || destroyable->destroyed || !look || !look->selectable) return false;
    if (const auto* model = item.GetComponent<Item>(); model && model->destroying) return false;
    const auto* collider = item.GetComponent<engine::Collider2D>();
    if (!collider || !collider->isActiveAndEnabled() || !collider->inWorld()) return false;
    const auto* body = item.GetComponent<engine::Rigidbody2D>();
    return !body || body->simulated;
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
        for (IColorableComponent* member : CandidateGroup(items_[first])) {
            const size_t index = IndexOf(member);
            if (index == items_.size()) continue;
            group.push_back(member);
            grouped[index] = 1;
        }
        groups_.push_back(std::move(group));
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
    touches_.assign(items_.size(), {});
    for (size_t i = 0; i < items_.size(); ++i) {
        for (IColorableComponent* near : NearOf(items_[i])) {
            const size_t j = IndexOf(near);
            if (j == items_.size() || j == i) continue;
            touches_[i].push_back(j);
            // Touching counts from either side: a multicolour item lists only other
            // multicolour items, though every coloured neighbour lists it.
            neighbours_[i].push_back(j);
            neighbours_[j].push_back(i);
        }
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        for (std::vector<size_t>* list : {&neighbours_[i], &touches_[i]}) {
            std::sort(list->begin(), list->end());
            list->erase(std::unique(list->begin(), list->end()), list->end());
        }
    }
}

std::vector<std::vector<size_t>> ChainSearch::Clusters() const {
    std::vector<std::vector<size_t>> clusters;
    std::vector<char> seen(items_.size(), 0);
    for (size_t first = 0; first < items_.size(); ++first) {
        if (seen[first]) continue;
        seen[first] = 1;
        std::vector<size_t> cluster{first};
        for (size_t k = 0; k < cluster.size(); ++k)
            for (size_t next : neighbours_[cluster[k]])
                if (!seen[next]) {
                    seen[next] = 1;
                    cluster.push_back(next);
                }
        std::sort(cluster.begin(), cluster.end());
        clusters.push_back(std::move(cluster));
    }
    return clusters;
}

bool ChainSearch::InStartGroup(size_t item) {
    if (startGroup_.empty()) {
        startGroup_.assign(items_.size(), 0);
        for (IColorableComponent* member : CandidateGroup(items_[pathIndices_.front()]))
            if (const size_t index = IndexOf(member); index < items_.size()) startGroup_[index] = 1;
    }
    return startGroup_[item] != 0;
}

bool ChainSearch::MayFollow(size_t last, size_t next, int color) {
    if (onPath_[next]) return false;
    const IColorableComponent& item = *items_[next];
    if (item.color != color && item.color != kNoColor) return false;
    if (!CanJoin(item)) return false;
    if (engine::Vector2::Distance(PositionOf(*items_[last]), PositionOf(item)) > LineManager::kGapDistance) return false;
    // An item that `last` itself finds touching is in the press's group, as everything the
    // group's search reaches from the first item is. One that only finds `last` touching (a
    // multicolour `last`) is offered only if the group's search reaches it another way.
    const std::vector<size_t>& touching = touches_[last];
    return std::binary_search(touching.begin(), touching.end(), next) || InStartGroup(next);
}

void ChainSearch::ForEachPath(size_t budget, const std::function<void(Path)>& visit) {
    FindNeighbours();
    stepsTaken_ = 0;
    onPath_.assign(items_.size(), 0);

    std::vector<std::vector<size_t>> clusters = Clusters();
    std::erase_if(clusters, [](const std::vector<size_t>& cluster) { return cluster.size() < kMinChain; });
    size_t sizesLeft = 0;
    for (const auto& cluster : clusters) sizesLeft += cluster.size();
    for (const auto& cluster : clusters) {
        // This cluster's share of what is left, by its size; what it leaves goes on.
        const size_t clusterBudget = (budget - stepsTaken_) * cluster.size() / sizesLeft;
        sizesLeft -= cluster.size();
        const size_t clusterStart = stepsTaken_;
        std::vector<size_t> starts;
        for (size_t i : cluster)
            if (CanBegin(*items_[i])) starts.push_back(i);
        for (size_t s = 0; s < starts.size(); ++s) {
            const size_t left = clusterBudget - (stepsTaken_ - clusterStart);
            SearchFrom(starts[s], left / (starts.size() - s), visit);
        }
    }
}

void ChainSearch::SearchFrom(size_t start, size_t budget, const std::function<void(Path)>& visit) {
    if (budget == 0) return;
    const int color = items_[start]->color;
    const size_t limit = stepsTaken_ + budget;
    startGroup_.clear();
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
        while (cursor < around.size() && !MayFollow(last, around[cursor], color)) ++cursor;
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
