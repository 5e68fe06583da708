#include "game/playfield/camera_2d_follow.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <string_view>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/core/level_manager.h"
#include "game/items/generator_items.h"
#include "game/items/i_collectable.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "game/playfield/camera_utils.h"
#include "game/playfield/level_settings.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;

// The goal kinds, by their component names. A diamond is the goal whenever one is left;
// otherwise the containers that hide one, in this order.
constexpr std::string_view kDiamond = "Diamond";
constexpr std::array<std::string_view, 4> kContainers = {"NestedBig", "Nested", "KeyHolder", "GiftBox"};

using ContainerKinds = std::bitset<kContainers.size()>;
using ContainerTypes = std::array<const engine::ComponentType*, kContainers.size()>;

// The registered component types of the containers, in kContainers order; null for a kind no
// type of this program has, which no object can then carry.
ContainerTypes FindContainerTypes() {
    ContainerTypes types{};
    for (size_t kind = 0; kind < kContainers.size(); ++kind)
        types[kind] = engine::ComponentTypes::FindByName(kContainers[kind]);
    return types;
}

// Active objects carrying a component of the given type, in scene order. With `present`, the
// same pass notes which container kinds any active object carries, so a search that moves on
// to the containers skips the kinds the scene holds none of: on a level without goals the
// camera searches every frame, and each pass reads every component of the scene. Types are
// told apart by their registration, not by comparing names.
void AppendObjectsWith(const engine::ComponentType* type, std::vector<engine::Ref<engine::GameObject>>& out,
                       const ContainerTypes* containers = nullptr, ContainerKinds* present = nullptr) {
    const bool anyContainer =
        present && std::any_of(containers->begin(), containers->end(), [](const auto* t) { return t != nullptr; });
    if (!type && !anyContainer) return;
    for (const auto& object : engine::Runtime::Get().objects()) {
        if (!object->activeInHierarchy() || object->markedForDestroy()) continue;
        bool added = false;
        for (const auto& component : object->components()) {
            const engine::ComponentType* own = component->componentType();
            if (!added && type && own == type) {
                out.emplace_back(object.get());
                added = true;
                if (!anyContainer) break;
            }
            if (anyContainer && own)
                for (size_t kind = 0; kind < containers->size(); ++kind)
                    if (own == (*containers)[kind]) present->set(kind);
        }
    }
}

// A diamond that has been picked up is on its way to the counter and no goal any more.
bool IsCollected(const engine::GameObject& object) {
    auto* collectable = object.GetComponent<ICollectable>();
    return collectable && collectable->IsCollected();
}

}  // namespace

void Camera2DFollow::Awake() {
    // The previous level may have been played upwards; this one starts downwards until its own
    // goal line says otherwise.
    direction = 1.0f;
}

void Camera2DFollow::OnEnable() {
    LevelManager::OnEnterGame.Add(this, &Camera2DFollow::CameraStart);
    LevelManager::OnNextMove.Add(this, &Camera2DFollow::GenerateItems);
}

void Camera2DFollow::OnDisable() {
    LevelManager::OnEnterGame.Remove(this, &Camera2DFollow::CameraStart);
    LevelManager::OnNextMove.Remove(this, &Camera2DFollow::GenerateItems);
}

void Camera2DFollow::OnDestroy() {
    if (guide) engine::Destroy(guide.get());
}

void Camera2DFollow::SetLevelState(GameState state) {
    if (LevelManager::THIS) LevelManager::THIS->SetGameStatus(state);
}

// --- level start --------------------------------------------------------------------------------

void Camera2DFollow::CameraStart() {
    // Every level starts played downwards, also one restarted in place after an upward run:
    // the level's goal line turns it when its goal lies above.
    direction = 1.0f;
    TargetReached = false;
    if (guide) engine::Destroy(guide.get());
    guide = engine::GameObject::Create("guide");
    // Items placed in the level stay where they are until the opening sequence lets them fall.
    engine::Physics2D::SetAutoSimulation(false);
    cam = GetComponent<engine::Camera>();

    if (spriteShapeControllers.empty())
        for (engine::SpriteShapeController* c : engine::FindObjectsOfType<engine::SpriteShapeController>())
            spriteShapeControllers.emplace_back(c);
    if (!spriteShapeController) spriteShapeController = engine::FindObjectOfType<engine::SpriteShapeController>();

    Bounds = GetBounds(spriteShapeControllers);
    path.clear();
    const LevelSettings* outline = nullptr;
    if (!spriteShapeControllers.empty() && spriteShapeControllers.front())
        outline = spriteShapeControllers.front()->GetComponent<LevelSettings>();
    if (outline)
        path = outline->GetPathCollider();
    else
        engine::Log::Error("Camera2DFollow on '{}': the first level outline has no LevelSettings",
                           gameObject()->name());

    const Vector3 here = transform()->position();
    if (!path.empty()) {
        // The lowest path point within 10 units of the bottom one, as high as possible.
        const float limit = path.front().y + 10.0f;
        const Vector2* start = &path.front();
        for (const Vector2& p : path)
            if (p.y <= limit && p.y > start->y) start = &p;
        transform()->SetPosition({start->x, start->y, here.z});
    } else if (outline) {
        engine::Log::Warning(
            "Camera2DFollow: the level's centre path is empty (the wall scan cannot cross the "
            "outline); the camera stays at the centre of the level");
    }
    guide->transform()->SetPosition(transform()->position());

    if (cam) {
        int w = cam->pixelWidth(), h = cam->pixelHeight();
        if (w > 0 && h > 0)
            cam->orthographicSize = BackgroundWidth() / static_cast<float>(w) * static_cast<float>(h) * 0.5f;
    }

    // Without a path there is nothing to scroll along: the level is framed as if it fitted.
    needToScroll = !path.empty() && NeedToScroll();
    if (!needToScroll) {
        const Vector2 centre = Bounds.center();
        transform()->SetPosition({centre.x, centre.y, transform()->position().z});
    } else {
        StartCoroutine(FollowGuide());
    }
    StartCoroutine(WaitForGoal());
}

float Camera2DFollow::BackgroundSpriteWidth() {
    // The width of the background's sprite itself (an interface image, or a sprite in the world).
    if (engine::GameObject* background = engine::Runtime::Get().Find("Background")) {
        if (auto* image = background->GetComponent<engine::Image>(); image && image->sprite) {
            const float width = image->sprite->bounds().size().x;
            if (width > 0.0f) return width;
        }
        if (auto* renderer = background->GetComponent<engine::SpriteRenderer>(); renderer && renderer->sprite) {
            const float width = renderer->sprite->bounds().size().x * std::fabs(renderer->transform()->lossyScale().x);
            if (width > 0.0f) return width;
        }
    }
    return 0.0f;
}

float Camera2DFollow::BackgroundWidth() {
    if (const float width = BackgroundSpriteWidth(); width > 0.0f) return width;
    // Framing by the level's own width keeps the whole outline in view.
    engine::Log::Warning(
        "Camera2DFollow: the scene has no 'Background' sprite to size the view by; using the "
        "level's width");
    return Bounds.width > 0.0f ? Bounds.width : 1.0f;
}

engine::Rect Camera2DFollow::GetBounds(const std::vector<engine::Ref<engine::SpriteShapeController>>& controllers) {
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    for (const auto& controller : controllers) {
        if (!controller) continue;
        const auto* edge = controller->GetComponent<engine::EdgeCollider2D>();
        if (!edge || edge->points.empty()) continue;
        float lowX = edge->points.front().x, lowY = edge->points.front().y;
        float highX = lowX, highY = lowY;
        for (const Vector2& p : edge->points) {
            lowX = std::min(lowX, p.x);
            lowY = std::min(lowY, p.y);
            highX = std::max(highX, p.x);
            highY = std::max(highY, p.y);
        }
        const Vector3 pos = controller->transform()->position();
        const Vector3 scale = controller->transform()->localScale();
        minX = std::min(minX, pos.x + lowX * scale.x);
        minY = std::min(minY, pos.y + lowY * scale.y);
        maxX = std::max(maxX, pos.x + highX * scale.x);
        maxY = std::max(maxY, pos.y + highY * scale.y);
    }
    return engine::Rect::MinMaxRect(minX, minY, maxX, maxY);
}

bool Camera2DFollow::NeedToScroll() {
    if (!cam) return false;
    engine::Rect view = CameraUtils::GetCameraWorldRect(*cam);
    view.y += 3.0f;
    view.height -= 9.0f;
    return view.size().magnitude() < GetBounds(spriteShapeControllers).size().magnitude();
}

// --- the goal -------------------------------------------------------------------------------------

void Camera2DFollow::FindTarget() {
    targetsArray.clear();
    const ContainerTypes containers = FindContainerTypes();
    ContainerKinds present;
    AppendObjectsWith(engine::ComponentTypes::FindByName(kDiamond), targetsArray, &containers, &present);
    std::erase_if(targetsArray, [](const engine::Ref<engine::GameObject>& o) { return IsCollected(*o); });
    if (targetsArray.empty())
        for (size_t kind = 0; kind < kContainers.size(); ++kind)
            if (present[kind]) AppendObjectsWith(containers[kind], targetsArray);
    if (targetsArray.empty()) return;
    ChooseFromCandidates();
    transform()->SetParent(nullptr, true);
}

void Camera2DFollow::ChooseFromCandidates() {
    // Candidates destroyed since the search are gone; collected ones may still be chosen until
    // the per-frame step clears them and searches anew.
    std::erase_if(targetsArray, [](const engine::Ref<engine::GameObject>& o) { return !o; });
    if (targetsArray.empty()) return;
    const bool fromTop = direction > 0.0f;
    const auto before = [fromTop](const engine::Ref<engine::GameObject>& a, const engine::Ref<engine::GameObject>& b) {
        const float ya = a->transform()->position().y, yb = b->transform()->position().y;
        return fromTop ? ya > yb : ya < yb;
    };
    // A stable insertion sort: there are a handful of candidates, and std::stable_sort would
    // take a buffer from the heap at every guide step.
    for (size_t i = 1; i < targetsArray.size(); ++i)
        for (size_t j = i; j > 0 && before(targetsArray[j], targetsArray[j - 1]); --j)
            std::swap(targetsArray[j], targetsArray[j - 1]);
    target = targetsArray.front()->transform();
}

float Camera2DFollow::PathXNear(float y) const {
    if (useCenterX || path.empty()) return xCenter;
    const Vector2* best = &path.front();
    for (const Vector2& p : path)
        if (std::fabs(p.y - y) < std::fabs(best->y - y)) best = &p;
    return best->x;
}

// --- following --------------------------------------------------------------------------------------

engine::Vector2 Camera2DFollow::ApplyBounds(engine::Vector2 pos) const {
    const float size = cam ? cam->orthographicSize : 0.0f;
    // The upper limit is applied last, so it wins when a short level makes the two cross.
    pos.y = std::max(pos.y, Bounds.yMin() - 4.0f + size);
    pos.y = std::min(pos.y, Bounds.yMax() + 4.0f - size);
    return pos;
}

void Camera2DFollow::Update() {
    if (target) {
        engine::GameObject* goal = target->gameObject();
        if (IsCollected(*goal)) target = nullptr;
    }
    if (!needToScroll || !guide) return;
    if (!target) FindTarget();
    if (!target) return;

    const Vector3 here = transform()->position();
    guide->transform()->SetPosition({aheadTargetPos.x, aheadTargetPos.y, here.z});
    const Vector3 goal = target->position();
    if (!TargetReached && Vector2::Distance({aheadTargetPos.x, aheadTargetPos.y}, {goal.x, goal.y}) < kReachDistance) {
        StartCoroutine(StartFall());
        TargetReached = true;
    }
    const Vector2 bounded = ApplyBounds({aheadTargetPos.x, aheadTargetPos.y});
    Vector2 velocity{speedV.x, speedV.y};
    const Vector2 next = engine::Mathf::SmoothDamp(Vector2{here.x, here.y}, bounded, velocity, kSmoothTime,
                                                   engine::Mathf::Infinity, engine::Time::deltaTime());
    speedV = {velocity.x, velocity.y, 0.0f};
    transform()->SetPosition({next.x, next.y, here.z});
}

engine::Routine Camera2DFollow::FollowGuide() {
    while (true) {
        ChooseFromCandidates();
        if (target && guide) {
            // Along the centre path at the goal's height.
            const float x = PathXNear(guide->transform()->position().y);
            aheadTargetPos = {x, target->position().y, 0.0f};
        }
        co_await engine::WaitForSeconds{kGuideStepSeconds};
    }
}

// --- the opening sequence -------------------------------------------------------------------------

engine::Routine Camera2DFollow::WaitForGoal() {
    FindTarget();
    if (target) {
        // On a tall level the per-frame step starts the opening once the guide reaches the goal.
        if (!needToScroll) StartCoroutine(StartFall());
        co_return;
    }
    co_await engine::WaitForSeconds{1.0f};
    SetLevelState(GameState::WaitForPopup);
    engine::Physics2D::SetAutoSimulation(true);
    co_await engine::WaitForSeconds{2.0f};
    SetLevelState(GameState::Tutorial);
    if (!target) TargetReached = true;
}

engine::Routine Camera2DFollow::StartFall() {
    SetLevelState(GameState::WaitForPopup);
    co_await engine::WaitForSeconds{2.0f};
    SetLevelState(GameState::Tutorial);
    co_await engine::WaitUntil{
        [] { return LevelManager::THIS && LevelManager::THIS->gameStatus() == GameState::Playing; }};
    engine::Physics2D::SetAutoSimulation(true);
    co_await engine::WaitForSeconds{2.0f};
    if (target) {
        engine::GameObject* goal = target->gameObject();
        for (const auto& component : goal->components())
            if (component->typeName() == kDiamond) {
                OnReleaseGoal.Invoke(goal);
                break;
            }
    }
}

// --- queries ----------------------------------------------------------------------------------------

void Camera2DFollow::GenerateItems() {
    FindTarget();
    const std::vector<GeneratorItems*> spawners = GetSpawner();
    const int count = static_cast<int>(spawners.size());
    for (GeneratorItems* generator : spawners) generator->GenerateItems(count);
}

std::vector<GeneratorItems*> Camera2DFollow::GetSpawner() {
    std::vector<GeneratorItems*> all = engine::FindObjectsOfType<GeneratorItems>();
    // A level without generators refills nothing.
    if (all.empty()) return all;
    if (!target) return {all.front()};
    const Vector3 here = transform()->position();
    std::vector<GeneratorItems*> selected;
    for (GeneratorItems* generator : all)
        if (generator->worldRect.Contains({here.x, here.y})) selected.push_back(generator);
    if (!selected.empty()) return selected;
    for (GeneratorItems* generator : all)
        if (generator->destroyCounter > 0) selected.push_back(generator);
    return selected;
}

engine::Rect Camera2DFollow::VisibleRect() const {
    if (!cam) return {};
    engine::Rect view = CameraUtils::GetCameraWorldRect(*cam);
    view.y += 3.0f;
    view.height -= 6.5f;
    return view;
}

std::vector<engine::GameObject*> Camera2DFollow::GetVisibleObjects() {
    std::vector<engine::GameObject*> out;
    const engine::Rect visible = VisibleRect();
    for (const auto& object : engine::Runtime::Get().objects()) {
        if (!object->activeInHierarchy() || object->markedForDestroy()) continue;
        const Vector3 p = object->transform()->position();
        if (visible.Contains({p.x, p.y})) out.push_back(object.get());
    }
    return out;
}

std::vector<IColorableComponent*> Camera2DFollow::GetVisibleItems() {
    std::vector<IColorableComponent*> out;
    for (engine::GameObject* object : GetVisibleObjects()) {
        auto* colour = object->GetComponent<IColorableComponent>();
        // Objects without a colour, or whose destroyable part has gone, are no items to use.
        if (colour && colour->destroyable()) out.push_back(colour);
    }
    return out;
}

}  // namespace game
