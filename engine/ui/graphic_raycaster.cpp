/*
 * Keeps the raycaster registered with UiSystem while it is enabled and passes screen points to its
 * canvas, adding no hits when that is missing, inactive or not rendered separately.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/ui/ui_system.h"

namespace engine {

GraphicRaycaster::~GraphicRaycaster() { UiSystem::Get().RemoveRaycaster(this); }

void GraphicRaycaster::EngineEnable() { UiSystem::Get().AddRaycaster(this); }
void GraphicRaycaster::EngineDisable() { UiSystem::Get().RemoveRaycaster(this); }

void GraphicRaycaster::Raycast(Vector2 screen, std::vector<UiHit>& out) {
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled() || !c->rendersSeparately()) return;
    c->Raycast(screen, ignoreReversedGraphics, out);
}

}  // namespace engine
