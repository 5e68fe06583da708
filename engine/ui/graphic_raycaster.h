#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/serial/reflect.h"
#include "engine/ui/canvas.h"

namespace engine {

// Lets the event system find the graphics of the canvas on its object. A canvas without one
// takes no pointer events (a display-only HUD does not block clicks on what lies below it).
class GraphicRaycaster : public Behaviour {
public:
    ~GraphicRaycaster() override;

    // authored
    // Graphics turned away from the camera (mirrored about x or y) take no hits.
    bool ignoreReversedGraphics = true;

    Canvas* canvas() const { return GetComponent<Canvas>(); }
    // Hits at a screen point, top first.
    void Raycast(Vector2 screen, std::vector<UiHit>& out);

protected:
    void EngineEnable() override;
    void EngineDisable() override;
};

}  // namespace engine

REFLECT(engine::GraphicRaycaster, ignoreReversedGraphics)
