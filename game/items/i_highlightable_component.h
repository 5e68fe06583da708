#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/serial/object_template.h"
#include "engine/serial/reflect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/items/order_keeper.h"

namespace game {

class AnimationItem;
class IColorableComponent;
class IDestroyableComponent;
class IExplodable;
class ItemSound;
class MoveWave;

// An item's selection look. When a selection starts anywhere every item dims; the candidate
// group shows in full colour with its glow; chain items wear an outline; the item under the
// finger pops up in scale, wears a second outline and the wheel, and draws on top of the
// field; a hint makes the outline pulse. When created the component builds what its template
// leaves out: the pop, the wave mover, the wheel, the two outlines and the glow, all under
// the item's picture (child 0) so they scale and swing with it. Items that cannot be chained
// get no pop, outline or wheel, but still dim and brighten with the selection.
class IHighlightableComponent : public engine::Behaviour {
public:
    // What every item turns to when a selection starts anywhere.
    static constexpr engine::Color kBlurColor{0.6f, 0.6f, 0.6f, 1.0f};
    static constexpr float kPopSeconds = 0.2f;
    static constexpr float kPopScale = 1.2f;
    static constexpr float kOutlineScale = 1.1f;
    // Nested boxes draw their picture smaller than their body: outline and glow follow it.
    static constexpr float kNestedScale = 0.65f;
    // A potion's flask sits low in its picture; the outline rings the flask.
    static constexpr engine::Vector3 kPotionOutlineOffset{0.0f, 0.18f, 0.0f};
    static constexpr int kOutlineOrder = 3;
    static constexpr float kTipPhaseSeconds = 1.0f;
    static constexpr const char* kWheelName = "Wheel";
    static constexpr const char* kOutlineName = "selectionOutline";
    // The layers the renderers go through: popping, popped, shrinking, shrunk.
    static constexpr const char* kSelectedLayer = "Item1";
    static constexpr const char* kPoppedLayer = "Item3";
    static constexpr const char* kDeselectedLayer = "Item2";
    static constexpr const char* kRestLayer = "Default";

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

    // found or made when created
    engine::Ref<AnimationItem> animation;  // the pop; selectable items only
    // The item's object and every descendant, inactive ones included, and what draws on them.
    std::vector<engine::Ref<engine::Transform>> transforms;
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;
    std::vector<engine::Ref<engine::Canvas>> canvases;
    // Renderers that draw meshes of their own (particles, lines, shapes): without sorting
    // groups in the engine, the selection moves their own layer.
    std::vector<engine::Ref<engine::Renderer>> meshRenderers;
    std::vector<engine::Ref<engine::Text>> texts;
    std::vector<int> layers;  // sorting layer of each sprite renderer when created
    engine::Ref<IExplodable> iExplodable;
    engine::Ref<IColorableComponent> iColorableComponent;
    engine::Ref<IDestroyableComponent> iDestroyableComponent;
    engine::Ref<ItemSound> itemSound;
    engine::Ref<engine::Rigidbody2D> rigidBody;
    engine::Ref<MoveWave> moveWave;
    OrderKeeper layerKeeper;

    // state
    bool selected = false;     // the item under the finger
    bool highlighted = false;  // in the chain
    bool preSelected = false;  // in the current candidate group
    bool tip = false;          // a hint pulse runs

    // lifecycle
    void Awake() override;
    // An item handed out again starts outside any selection: its layers, size and colours as
    // made, no outline, wheel or glow.
    void OnEnable() override;
    void OnDisable() override;

    // The item under the finger (true) or no longer (false): layers, pop or shrink, the
    // selected outline [1] and the wheel. Clearing an item that is not selected only hides
    // the outline and the wheel.
    void SetSelected(bool set);
    // Shows or hides the chain outline [0]; hiding also clears `highlighted`.
    void SetOutline(bool set);
    // Shows or hides the candidate glow, except on nested boxes, whose glow always shows.
    void SetLight(bool set);
    // A hint: outline [0] fades in over a second and out over the next. Any selection start
    // ends it at once.
    void SetTip();
    // Builds the wheel from lightWheelTemplate under the picture, unless there is one.
    void CreateSelection();
    // Gives every sprite renderer and interface text of the item `color`.
    void Tint(engine::Color color);

    // A selection started: the item dims.
    void Blur();
    // The selection ended: full colour, no glow, no outline, and no longer a candidate.
    void Clear();
    // Ends a hint pulse: outline [0] hidden and white again.
    void TipReset();

private:
    engine::Transform* Picture() const;
    bool TagContains(std::string_view part) const;
    void CreateOutlines();
    void CreateCircleLight();
    void CollectVisuals();
    void ListenForVisibility();
    // Every sprite renderer, mesh renderer and canvas onto the layer.
    void MoveAllToLayer(const char* layer);
    void MoveSpritesToLayer(const char* layer);
    void ShowSelectionOutline(size_t index, bool visible);
    void SetTipAlpha(float alpha);
    engine::Routine Pulse();
    void EndPulse();

    engine::Coroutine pulse_;
};

}  // namespace game

REFLECT(game::IHighlightableComponent, selectable, lightObject, lightTemplate, lightWheelTemplate, lightWheel,
        circleLightTemplate, circleLightObject, selectionOutline, selectionOutlineObjects)
