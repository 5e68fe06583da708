#pragma once
#include <cstddef>
#include <functional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace game {

class IColorableComponent;

// The chains a player could drag among a given set of items, normally the camera follower's
// visible items in its order (Camera2DFollow::GetVisibleItems): the hint points at one, the
// bot plays one. Only the given items count; everything else on the field is out of reach.
//
// A candidate group is what a press offers (HighlightManager::GetNearMatches) without the
// items outside the list. A drag path is a sequence of at least SelectionManager::kMinChain
// listed items along which the selection takes every item after the one before: the first a
// coloured, selectable item that is no secret; each next one in the group the press on the
// first offers, selectable, of the chain's colour or multicolour, touching the one before
// (the touching rule, from either side) and within LineManager::kGapDistance of it, so the
// finger never needs a bridge.
// Paths come in list order (starts, then neighbours), never in address order, so a run
// searches the same way every time; the budget caps the work, so a big group cannot stall a
// move.
class ChainSearch {
public:
    using Items = std::vector<IColorableComponent*>;
    using Path = std::span<IColorableComponent* const>;
    // Extension steps (an item added to a path under construction) a whole search may take.
    static constexpr size_t kDefaultBudget = 3000;

    explicit ChainSearch(Items items);

    const Items& items() const { return items_; }

    // The candidate group of each listed item that lies in no earlier group, in list order
    // of their first members; each group in the order GetNearMatches found its members. The
    // touching rule is symmetric between items of one size and colour, so a member's own
    // group is the group it was found in.
    const std::vector<Items>& Groups();
    // The hint: going through the items in list order, the first one whose candidate group
    // has more than kMinChain - 1 listed members gives that group. Empty when none has.
    Items FirstChainGroup();

    // Calls `visit` with every drag path found within `budget` steps, each prefix of three
    // or more items being a path of its own. The budget is shared among the clusters of
    // listed items that touch one another, by size, and within a cluster among its starts,
    // a share left unused passing to the next.
    void ForEachPath(size_t budget, const std::function<void(Path)>& visit);
    std::vector<Items> Paths(size_t budget = kDefaultBudget);
    // Steps the last ForEachPath or Paths took; never more than its budget.
    size_t stepsTaken() const { return stepsTaken_; }

    // A press on `item` can begin a chain: on the field, selectable, coloured, no secret.
    static bool CanBegin(const IColorableComponent& item);
    // `item` can join a chain: on the field, on the item layer the finger's probe sees,
    // selectable, neither destroyed nor hit already and on its way out, and touchable (its
    // collider in the physics world, its body simulated: not flying onto another's place).
    static bool CanJoin(const IColorableComponent& item);

private:
    size_t IndexOf(const IColorableComponent* item) const;
    const Items& NearOf(IColorableComponent* item);
    Items CandidateGroup(IColorableComponent* item);
    void CollectGroup(IColorableComponent* current, Items& group, std::unordered_set<const IColorableComponent*>& found);
    void FindNeighbours();
    // The listed items joined through touching listed items, each in list order, in list
    // order of their first items.
    std::vector<std::vector<size_t>> Clusters() const;
    // Whether the press on the path's first item offers `item` (asked only when the touching
    // rule alone cannot tell, so a search rarely walks whole groups).
    bool InStartGroup(size_t item);
    // `next` may be dragged right after `last` in a chain of `color`.
    bool MayFollow(size_t last, size_t next, int color);
    void SearchFrom(size_t start, size_t budget, const std::function<void(Path)>& visit);

    Items items_;
    std::unordered_map<const IColorableComponent*, size_t> index_;
    // Each item's touching neighbours (IColorableComponent::GetNearMatches), listed or not.
    std::unordered_map<const IColorableComponent*, Items> near_;
    std::vector<Items> groups_;
    bool groupsFound_ = false;
    // Each item's touching neighbours among the items, from either side, by index in list
    // order; and those it finds touching itself.
    std::vector<std::vector<size_t>> neighbours_;
    std::vector<std::vector<size_t>> touches_;
    bool neighboursFound_ = false;
    size_t stepsTaken_ = 0;

    // The search in progress.
    std::vector<size_t> pathIndices_;
    Items path_;
    std::vector<char> onPath_;
    // The first item's candidate group, by item; empty until asked for.
    std::vector<char> startGroup_;
};

}  // namespace game
