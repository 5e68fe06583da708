/*
 * Keeps lists of canvases, raycasters and fading graphics that others join and leave, and works
 * through them at fixed points of the frame. PlaceRoots and UpdateCanvases share scratch_ and the
 * busy_ flag, so neither can start inside the other's loop. Rendering registration follows the
 * layouts, in OnRender.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/system_order.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace engine {

UiSystem& UiSystem::Get() {
    // Never destroyed, like the runtime it joins: components unregister during teardown.
    static UiSystem* system = new UiSystem();
    return *system;
}

UiSystem::UiSystem() = default;

void UiSystem::Install() { Runtime::Get().AddSystem(&Get()); }

int UiSystem::systemOrder() const { return system_order::kUi; }

void UiSystem::AddCanvas(Canvas* canvas) {
    // A second add keeps the canvas at its first place in the order.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) { std::erase(canvases_, canvas); }

void UiSystem::AddRaycaster(GraphicRaycaster* raycaster) {
    if (std::find(raycasters_.begin(), raycasters_.end(), raycaster) == raycasters_.end())
        raycasters_.push_back(raycaster);
}

void UiSystem::RemoveRaycaster(GraphicRaycaster* raycaster) { std::erase(raycasters_, raycaster); }

void UiSystem::WatchFade(Graphic* graphic) {
    // One entry per graphic, or its fade would advance twice in a frame.
    for (const auto& g : fading_)
        if (g.get() == graphic) return;
    fading_.emplace_back(graphic);
}

void UiSystem::PlaceRoots() {
    // A size handler that asks for this again is already being served.
    if (busy_) return;
    busy_ = true;
    // A copy (kept, so a steady frame allocates nothing): placing a canvas can run size
    // handlers that enable or disable canvases.
    scratch_.assign(canvases_.begin(), canvases_.end());
    // An earlier handler may have removed a canvas that is still in the copy, so each pointer is
    // looked up in canvases_ before it is used.
    for (Canvas* c : scratch_)
        if (std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end())
            Runtime::SafeCall(c, "canvas placement", [c] { c->UpdateRootPlacement(); });
    busy_ = false;
}

void UiSystem::UpdateCanvases() {
    // Also stops a layout that asks for another full update from overwriting scratch_ during the
    // loop.
    if (busy_) return;
    // Runs before busy_ is set, because PlaceRoots returns at once while the flag is up and the
    // layouts would then work from old root rectangles.
    PlaceRoots();
    busy_ = true;
    scratch_.assign(canvases_.begin(), canvases_.end());
    for (Canvas* c : scratch_)
        if (std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end() && c->isRootCanvas())
            Runtime::SafeCall(c, "layout", [c] { LayoutRebuilder::ForceRebuildLayoutImmediate(c->rectTransform()); });
    busy_ = false;
}

void UiSystem::OnFrameBegin() { PlaceRoots(); }

void UiSystem::OnAnimate() {
    if (fading_.empty()) return;
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    for (const auto& ref : fading_)
        if (Graphic* g = ref.get()) g->StepFade(scaled, unscaled);
    // A graphic leaves the list when its fade ends, so WatchFade has to be called again for its
    // next one.
    std::erase_if(fading_, [](const Ref<Graphic>& g) { return !g || !g->fading(); });
}

void UiSystem::OnRender() {
    UpdateCanvases();
    auto& render = RenderSystem::Get();
    for (Canvas* c : canvases_) {
        // Compared with the current registration every frame, so a canvas that changes how it
        // draws is moved in or out here and an unchanged one costs no call.
        const bool wanted = c->rendersSeparately();
        if (wanted && !c->registeredForRendering())
            render.Register(c);
        else if (!wanted && c->registeredForRendering())
            render.Unregister(c);
    }
}

void UiSystem::OnReset() {
    // If it stayed set, PlaceRoots and UpdateCanvases would return early from then on.
    busy_ = false;
    canvases_.clear();
    raycasters_.clear();
    fading_.clear();
}

}  // namespace engine
