#pragma once
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/serial/object_template.h"
#include "engine/serial/reflect.h"

namespace game {

// An item's selection look: the outline, wheel and glow objects its template provides, the
// tint of its sprites and texts, and the flags that say where the item stands in a selection.
// While enabled it hears the selection's start (the item dims) and end (it brightens and
// leaves the selection). The setters show or hide those objects and nothing more: the
// component builds no parts of its own and neither scales nor re-sorts the item.
class IHighlightableComponent : public engine::Behaviour {
public:
    // What every item turns to when a selection starts anywhere.
    static constexpr engine::Color kBlurColor{0.6f, 0.6f, 0.6f, 1.0f};

    // authored
    bool selectable = true;  // can be part of a chain; non-selectable items get no outline, pop or wheel
    engine::Ref<engine::GameObject> lightObject;
    std::shared_ptr<engine::ObjectTemplate> lightTemplate;
    std::shared_ptr<engine::ObjectTemplate> lightWheelTemplate;
    engine::Ref<engine::GameObject> lightWheel;  // shown while the item is selected
    std::shared_ptr<engine::ObjectTemplate> circleLightTemplate;
    engine::Ref<engine::GameObject> circleLightObject;  // glow shown while the item is a candidate
    std::shared_ptr<engine::Sprite> selectionOutline;
    // [0] chain or hint outline, [1] the outline of the item under the finger.
    std::vector<engine::Ref<engine::GameObject>> selectionOutlineObjects;

    // state
    bool selected = false;     // the item under the finger
    bool highlighted = false;  // in the chain
    bool preSelected = false;  // in the current candidate group
    bool tip = false;          // a hint pulse runs

    // lifecycle
    // An item handed out again starts outside any selection, in full colour.
    void OnEnable() override;
    void OnDisable() override;

    // Shows or hides the selected outline [1] and the wheel, and records `selected`.
    void SetSelected(bool set);
    // Shows or hides the chain outline [0]; hiding also clears `highlighted`.
    void SetOutline(bool set);
    // Shows or hides the candidate glow, except on nested boxes, whose glow always shows.
    void SetLight(bool set);
    // Gives every sprite renderer and interface text of the item and its children `color`.
    void Tint(engine::Color color);

    // A selection started: the item dims.
    void Blur();
    // The selection ended: full colour, no glow, no outline, and no longer a candidate.
    void Clear();
};

}  // namespace game

REFLECT(game::IHighlightableComponent, selectable, lightObject, lightTemplate, lightWheelTemplate, lightWheel,
        circleLightTemplate, circleLightObject, selectionOutline, selectionOutlineObjects)
