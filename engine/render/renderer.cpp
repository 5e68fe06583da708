#include "engine/render/renderer.h"

#include <array>
#include <span>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layer.h"

namespace engine {

IRenderable::~IRenderable() {
    if (renderIndex_ >= 0) RenderSystem::Get().Unregister(this);
}

Renderer::~Renderer() {
    if (registeredForRendering()) RenderSystem::Get().Unregister(this);
}

int Renderer::sortingLayerID() const {
    if (sortingLayerName != resolvedName_) {
        resolvedName_ = sortingLayerName;
        resolvedID_ = SortingLayer::NameToID(sortingLayerName);
        if (resolvedID_ < 0) {
            Log::Warning("{} on '{}': there is no sorting layer \"{}\"; drawing on \"Default\"", typeName(),
                         gameObject() ? gameObject()->name() : std::string("?"), sortingLayerName);
            resolvedID_ = 0;
        }
    }
    return resolvedID_;
}

void Renderer::SetSortingLayerID(int id) {
    if (!SortingLayer::IsValid(id)) {
        Log::Warning("{}: sorting layer id {} does not exist; keeping \"{}\"", typeName(), id, sortingLayerName);
        return;
    }
    sortingLayerName = SortingLayer::IDToName(id);
}

int Renderer::renderLayerValue() const { return SortingLayer::GetLayerValueFromID(sortingLayerID()); }

int Renderer::renderObjectLayer() const { return gameObject() ? gameObject()->layer() : 0; }

Aabb2D Renderer::bounds() {
    Aabb2D box;
    if (!GetWorldBounds(box)) return Aabb2D{};
    return box;
}

void Renderer::EngineEnable() { RenderSystem::Get().Register(this); }

void Renderer::EngineDisable() {
    RenderSystem::Get().Unregister(this);
    // Going away while seen counts as leaving the view; coming back, it is unseen until the
    // next render decides.
    if (visible_) SetVisible(false);
}

void Renderer::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    SendVisibility(gameObject(), visible);
}

void SendVisibility(GameObject* object, bool visible) {
    if (!object || object->retired()) return;
    // Handlers may add or remove components: walk a snapshot and skip what went. An object
    // carries a handful of components, so the snapshot is kept on the stack when it fits:
    // visibility changes all through play, and each would otherwise allocate.
    constexpr size_t kOnStack = 16;
    std::array<Component*, kOnStack> onStack;
    std::vector<Component*> onHeap;
    const auto& components = object->components();
    std::span<Component*> receivers;
    if (components.size() <= kOnStack) {
        for (size_t i = 0; i < components.size(); ++i) onStack[i] = components[i].get();
        receivers = std::span(onStack).first(components.size());
    } else {
        for (const auto& c : components) onHeap.push_back(c.get());
        receivers = onHeap;
    }
    for (Component* c : receivers) {
        if (c->retired()) continue;
        if (visible)
            Runtime::SafeCall(c, "OnBecameVisible", [c] { c->OnBecameVisible(); });
        else
            Runtime::SafeCall(c, "OnBecameInvisible", [c] { c->OnBecameInvisible(); });
    }
}

}  // namespace engine
