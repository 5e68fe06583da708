#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/vector2.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform_event.h"
#include "engine/render/camera.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/item_physics_manger.h"

namespace testing_support {

// A test's player: finds chains on the field by the game's own touching rule and drags them
// with the mouse through the engine's input, one frame per event, as a person would.
class LevelPlayer {
public:
    using Chain = std::vector<game::IColorableComponent*>;

    // `step` advances the game by one frame.
    explicit LevelPlayer(std::function<void()> step) : step_(std::move(step)) {}

    // An item a chain can begin with and take in: on the field, selectable, coloured, not secret.
    static bool Pickable(const game::IColorableComponent& item) {
        const auto* look = item.GetComponent<game::IHighlightableComponent>();
        const auto* physics = item.GetComponent<game::ItemPhysicsManger>();
        return item.gameObject()->activeInHierarchy() && look && look->selectable && physics &&
               !physics->IsSecret() && item.color >= 0;
    }

    // The chain of at least three, each item touching the one before, that scores best by
    // `value` (summed over its items), its length up to `maxLength`; empty when none exists.
    static Chain BestChain(const std::function<float(const game::IColorableComponent&)>& value,
                           size_t maxLength = 8) {
        // Each item's same-coloured neighbours, asked of the physics once per item.
        // Visited in scene order, so equal chains are chosen the same way on every run.
        std::map<game::IColorableComponent*, Chain> touching;
        Chain order;
        for (game::IColorableComponent* item : engine::FindObjectsOfType<game::IColorableComponent>()) {
            if (!Pickable(*item)) continue;
            order.push_back(item);
            Chain& next = touching[item];
            for (game::IColorableComponent* other : item->GetNearMatches())
                if (Pickable(*other) && other->color == item->color) next.push_back(other);
        }
        Chain best;
        float bestValue = -std::numeric_limits<float>::infinity();
        Chain path;
        std::function<void(game::IColorableComponent*, float)> extend = [&](game::IColorableComponent* at,
                                                                            float sum) {
            if (path.size() >= 3 && sum > bestValue) {
                bestValue = sum;
                best = path;
            }
            if (path.size() >= maxLength) return;
            for (game::IColorableComponent* next : touching[at]) {
                if (std::find(path.begin(), path.end(), next) != path.end()) continue;
                path.push_back(next);
                extend(next, sum + value(*next));
                path.pop_back();
            }
        };
        for (game::IColorableComponent* first : order) {
            path = {first};
            extend(first, value(*first));
        }
        return best;
    }

    // Presses on the chain's first item, drags through the others a quarter unit a frame and
    // releases on the last.
    void Drag(const Chain& chain) {
        std::vector<engine::Vector2> points;
        for (const game::IColorableComponent* item : chain) {
            const engine::Vector3 p = item->transform()->position();
            points.push_back({p.x, p.y});
        }
        PressAndDrag(points);
        Release(points.back());
    }

    void PressAndDrag(const std::vector<engine::Vector2>& path) {
        using T = engine::PlatformEvent::Type;
        Frame({Mouse(T::MouseMove, path.front()), Mouse(T::MouseDown, path.front())});
        for (size_t i = 1; i < path.size(); ++i) {
            const float distance = engine::Vector2::Distance(path[i - 1], path[i]);
            const int steps = std::max(1, static_cast<int>(std::ceil(distance / 0.25f)));
            for (int s = 1; s <= steps; ++s) {
                const float t = static_cast<float>(s) / static_cast<float>(steps);
                Frame({Mouse(T::MouseMove, engine::Vector2::Lerp(path[i - 1], path[i], t))});
            }
        }
    }
    void Release(engine::Vector2 at) {
        using T = engine::PlatformEvent::Type;
        Frame({Mouse(T::MouseMove, at), Mouse(T::MouseUp, at)});
    }

    // A mouse click (press, then release a frame later) at a point of the screen, in pixels.
    void ClickScreen(engine::Vector2 screen) {
        using T = engine::PlatformEvent::Type;
        Frame({ScreenMouse(T::MouseMove, screen), ScreenMouse(T::MouseDown, screen)});
        Frame({ScreenMouse(T::MouseUp, screen)});
    }

private:
    static engine::PlatformEvent ScreenMouse(engine::PlatformEvent::Type type, engine::Vector2 screen) {
        engine::PlatformEvent e;
        e.type = type;
        e.x = screen.x;
        e.y = screen.y;
        return e;
    }
    static engine::PlatformEvent Mouse(engine::PlatformEvent::Type type, engine::Vector2 world) {
        const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0.0f});
        return ScreenMouse(type, {screen.x, screen.y});
    }
    void Frame(const std::vector<engine::PlatformEvent>& events) {
        engine::InputSystem::Push(events);
        step_();
    }

    std::function<void()> step_;
};

}  // namespace testing_support
