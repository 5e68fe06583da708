#include "game/specials/multicolor.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/quaternion.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/core/level_manager.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_poolable_component.h"
#include "game/items/item_physics_manger.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/selection/selection_manager.h"
#include "game/specials/lightning.h"

namespace game {
namespace {

// One visible item as the sweep found it: its destroyable part and the pool life it was in.
// The sweep takes seconds, so an item may be destroyed, or even handed out again elsewhere,
// before its turn comes.
struct Visible {
    engine::Ref<IDestroyableComponent> destroyable;
    uint32_t life = 0;
};

uint32_t LifeOf(const engine::Component& c) {
    const auto* stamp = c.GetComponent<IPoolableComponent>();
    return stamp ? stamp->generation() : 0;
}

std::vector<Visible> VisibleItems(Camera2DFollow& camera) {
    std::vector<Visible> out;
    for (IColorableComponent* colour : camera.GetVisibleItems())
        if (IDestroyableComponent* destroyable = colour->destroyable()) out.push_back({destroyable, LifeOf(*destroyable)});
    return out;
}

// The filter of the sweep, asked of each item when it is reached: still in the life it was
// seen in, not destroyed, not the multicolour item itself, and of the swept colour.
IDestroyableComponent* Candidate(const Visible& seen, const engine::GameObject& self, int color) {
    IDestroyableComponent* d = seen.destroyable.get();
    if (!d || d->destroyed || !d->gameObject()->activeInHierarchy() || LifeOf(*d) != seen.life) return nullptr;
    if (d->gameObject() == &self) return nullptr;
    const auto* colour = d->GetComponent<IColorableComponent>();
    return colour && colour->color == color ? d : nullptr;
}

engine::Vector3 PositionOf(const engine::Component& c) { return c.transform()->position(); }

// The smallest height among the candidates (the largest when the level is played upwards);
// nothing when there is no candidate.
std::optional<float> EdgeHeight(const std::vector<Visible>& visible, const engine::GameObject& self, int color) {
    std::optional<float> edge;
    for (const Visible& seen : visible) {
        const IDestroyableComponent* candidate = Candidate(seen, self, color);
        if (!candidate) continue;
        const float y = PositionOf(*candidate).y;
        if (!edge)
            edge = y;
        else
            edge = Camera2DFollow::direction > 0.0f ? std::min(*edge, y) : std::max(*edge, y);
    }
    return edge;
}

Camera2DFollow* FindCamera() {
    if (engine::Camera* main = engine::Camera::main())
        if (auto* follower = main->GetComponent<Camera2DFollow>()) return follower;
    return engine::FindObjectOfType<Camera2DFollow>();
}

int SelectedColor() {
    if (LevelManager* level = LevelManager::THIS.get())
        if (auto* selection = level->GetComponent<SelectionManager>()) return selection->selectedColor;
    if (auto* selection = engine::FindObjectOfType<SelectionManager>()) return selection->selectedColor;
    return kNoColor;
}

}  // namespace

void Multicolor::OnEnable() {
    // Assigned, not SetColor: a colour part ignores a negative colour given to it.
    if (auto* colour = GetComponent<IColorableComponent>()) colour->color = kNoColor;
}

void Multicolor::OnGetFromPool(engine::Vector2 /*position*/) { destroyed = false; }

void Multicolor::Hit(engine::Vector2 /*position*/, std::function<void()> callback) {
    if (destroyed) return;
    destroyed = true;
    if (LevelManager* level = LevelManager::THIS.get()) ++level->counters.multicolor;
    StartCoroutine(ColorSweep(SelectedColor(), std::move(callback)));
}

engine::Routine Multicolor::ColorSweep(int color, std::function<void()> callback) {
    Camera2DFollow* camera = FindCamera();
    const std::vector<Visible> visible = camera ? VisibleItems(*camera) : std::vector<Visible>{};
    // The items beyond the lowest (played upwards: the highest) of them wake after the move.
    if (const std::optional<float> edge = EdgeHeight(visible, *gameObject(), color))
        ItemPhysicsManger::LowerDinamicTreshold = {0.0f, *edge};
    for (const Visible& seen : visible) {
        IDestroyableComponent* target = Candidate(seen, *gameObject(), color);
        if (!target) continue;
        const engine::Vector3 at = PositionOf(*target);
        target->Hit({at.x, at.y}, true, true);
        CreateLightning(PositionOf(*this), at);
        co_await engine::WaitForSeconds{kSweepStepSeconds};
    }
    if (callback) callback();
}

void Multicolor::CreateLightning(engine::Vector3 pos1, engine::Vector3 pos2) {
    if (!LightningTemplate) return;
    engine::GameObject* bolt =
        engine::Instantiate(*LightningTemplate, {0.0f, 0.0f, 0.0f}, engine::Quaternion::identity());
    if (!bolt) return;
    if (auto* lightning = bolt->GetComponent<Lightning>()) {
        lightning->SetLight(pos1, pos2);
        return;
    }
    // Nothing would ever remove a bolt that cannot strike.
    engine::Log::Warning("Multicolor: the lightning template '{}' has no Lightning", LightningTemplate->file);
    engine::Destroy(bolt);
}

}  // namespace game
