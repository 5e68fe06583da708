/*
 * Controls how an item looks while it is selected, dimmed, outlined or hinted at. Awake builds the
 * wheel, the outlines and the glow under the item's first child and only then records its
 * renderers, texts and canvases, because tinting and layer moves work from those lists. OnEnable
 * brings a reused item back to its resting look and subscribes it to the selection events;
 * OnDisable undoes the subscriptions and drops a running hint. SetSelected pairs layer changes
 * with the pop animation, while the hint pulse fades the first outline in a coroutine that the
 * start of a selection cuts short.
 */
#include "game/items/i_highlightable_component.h"

#include "engine/anim/playable_director.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/time.h"
#include "engine/render/sorting_layer.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_explodable.h"
#include "game/items/item_sound.h"
#include "game/items/visibility_listener.h"
#include "game/playfield/transform_utils.h"
#include "game/selection/animation_item.h"
#include "game/selection/selection_manager.h"
#include "game/specials/move_wave.h"

namespace game {
namespace {

// An empty reference is skipped, so callers need not know whether the part was ever built.
void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

void SetScaleXY(engine::Transform& t, float scale) { t.SetLocalScale({scale, scale, t.localScale().z}); }

// Builds a copy of `from` under `parent`, at its origin and unturned.
engine::GameObject* MakeUnder(const engine::ObjectTemplate& from, engine::Transform* parent) {
    auto made = engine::InstantiateTemplate(from, parent);
    if (!made) {
        engine::Log::Error("IHighlightableComponent: cannot build '{}': {}", from.file, made.error().ToString());
        return nullptr;
    }
    // The scale is left as the template has it; callers that need another set it themselves.
    engine::Transform* t = made.value()->transform();
    t->SetLocalPosition({0.0f, 0.0f, 0.0f});
    t->SetLocalRotation(engine::Quaternion::identity());
    return made.value();
}

}  // namespace

// --- set-up ---------------------------------------------------------------------------------

void IHighlightableComponent::Awake() {
    // An item that is not selectable gets no animation here, and SetSelected then does its layer
    // steps at once. An AnimationItem the template brings keeps its own time and scale.
    if (selectable) {
        animation = GetComponent<AnimationItem>();
        if (!animation) {
            auto* pop = gameObject()->AddComponent<AnimationItem>();
            pop->time = kPopSeconds;
            pop->scale = kPopScale;
            animation = pop;
        }
    }
    iExplodable = GetComponent<IExplodable>();
    iColorableComponent = GetComponent<IColorableComponent>();
    iDestroyableComponent = GetComponent<IDestroyableComponent>();
    itemSound = GetComponent<ItemSound>();
    rigidBody = GetComponent<engine::Rigidbody2D>();
    if (selectable) {
        if (engine::Transform* picture = Picture()) SetScaleXY(*picture, 1.0f);
        CreateSelection();
    }
    CreateOutlines();
    CreateCircleLight();
    // Has to follow the three Create calls, or the new parts would miss tinting and layer moves,
    // and precede ListenForVisibility, which reads the first collected sprite.
    CollectVisuals();
    ListenForVisibility();
    // Added last, so the wave mover's own record of the item's renderers includes the parts
    // made above and a swing lifts them with the picture.
    moveWave = GetComponent<MoveWave>();
    if (!moveWave) moveWave = gameObject()->AddComponent<MoveWave>();
}

void IHighlightableComponent::CreateSelection() {
    engine::Transform* picture = Picture();
    // A wheel that is already set is kept, so a second call would not build another.
    if (lightWheel || !lightWheelTemplate || !picture) return;
    engine::GameObject* wheel = MakeUnder(*lightWheelTemplate, picture);
    if (!wheel) return;
    wheel->SetName(kWheelName);
    SetScaleXY(*wheel->transform(), 1.0f);
    lightWheel = wheel;
}

void IHighlightableComponent::CreateOutlines() {
    engine::Transform* picture = Picture();
    if (!selectionOutlineObjects.empty() || !selectable || !picture) return;
    const bool potion = gameObject()->CompareTag("potion");
    const float scale = gameObject()->CompareTag("nested") ? kNestedScale : kOutlineScale;
    // Two outlines that look alike but are switched separately: index 0 belongs to SetOutline and
    // the hint pulse, index 1 to SetSelected. Ending a hint therefore leaves the selection outline
    // alone.
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* outline = engine::GameObject::Create(kOutlineName);
        engine::Transform* t = outline->transform();
        t->SetParent(picture, false);
        t->SetLocalPosition(potion ? kPotionOutlineOffset : engine::Vector3{});
        t->SetLocalRotation(engine::Quaternion::identity());
        SetScaleXY(*t, scale);
        auto* renderer = outline->AddComponent<engine::SpriteRenderer>();
        renderer->sprite = selectionOutline;
        renderer->sortingOrder = kOutlineOrder;
        selectionOutlineObjects.emplace_back(outline);
    }
}

void IHighlightableComponent::CreateCircleLight() {
    engine::Transform* picture = Picture();
    if (circleLightObject || !circleLightTemplate || !picture) return;
    engine::GameObject* glow = MakeUnder(*circleLightTemplate, picture);
    if (!glow) return;
    if (gameObject()->CompareTag("nested")) SetScaleXY(*glow->transform(), kNestedScale);
    // Items whose tag contains "nested" glow from the start, and SetLight passes them over, so the
    // glow stays on through selections.
    glow->SetActive(TagContains("nested"));
    circleLightObject = glow;
}

void IHighlightableComponent::CollectVisuals() {
    transforms.clear();
    spriteRenderers.clear();
    canvases.clear();
    meshRenderers.clear();
    texts.clear();
    // Inactive children count too; otherwise the glow, switched off just before on ordinary items,
    // would be left out.
    for (engine::Transform* t : TransformUtils::FindAllChildrenIncludingInactive(transform())) {
        transforms.emplace_back(t);
        engine::GameObject* object = t->gameObject();
        for (engine::SpriteRenderer* r : object->GetComponents<engine::SpriteRenderer>()) spriteRenderers.emplace_back(r);
        // Sprites are renderers as well and are already listed above. Keeping them out of this
        // list lets MoveSpritesToLayer move the sprites while meshes stay where they are.
        for (engine::Renderer* r : object->GetComponents<engine::Renderer>())
            if (!dynamic_cast<engine::SpriteRenderer*>(r)) meshRenderers.emplace_back(r);
        for (engine::Canvas* c : object->GetComponents<engine::Canvas>()) canvases.emplace_back(c);
        for (engine::Text* text : object->GetComponents<engine::Text>()) texts.emplace_back(text);
    }
    // Runs parallel to spriteRenderers: layers[i] is the layer that sprite i had at set-up, and
    // OnEnable puts it back by the same index. Both lists must be rebuilt together.
    layers.clear();
    std::vector<engine::SpriteRenderer*> renderers;
    for (const auto& r : spriteRenderers) {
        layers.push_back(r->sortingLayerID());
        renderers.push_back(r.get());
    }
    layerKeeper = OrderKeeper(gameObject(), renderers);
}

// The physics controller lets bodies that leave the screen sleep; it hears that through the
// listener on the object of the item's first sprite. Templates may bring their own.
void IHighlightableComponent::ListenForVisibility() {
    if (!rigidBody || spriteRenderers.empty() || !spriteRenderers.front()) return;
    engine::GameObject* holder = spriteRenderers.front()->gameObject();
    if (!holder->GetComponent<VisibilityListener>()) holder->AddComponent<VisibilityListener>();
}

// --- enable and disable ---------------------------------------------------------------------

void IHighlightableComponent::OnEnable() {
    // An item switched off while selected, or in the middle of a pop, would otherwise return in a
    // raised layer. The picture's scale is reset below for the same reason.
    for (size_t i = 0; i < spriteRenderers.size() && i < layers.size(); ++i)
        if (spriteRenderers[i]) spriteRenderers[i]->SetSortingLayerID(layers[i]);
    if (selectable) {
        if (engine::Transform* picture = Picture()) SetScaleXY(*picture, 1.0f);
        Show(lightWheel, false);
        ShowSelectionOutline(0, false);
        ShowSelectionOutline(1, false);
    }
    // Each Add here needs its Remove in OnDisable; otherwise an item taken out of play would still
    // be tinted, and a reused one would be subscribed twice.
    SelectionManager::OnSelectionStarted.Add(this, &IHighlightableComponent::Blur);
    SelectionManager::OnSelectionEnded.Add(this, &IHighlightableComponent::Clear);
    // Left in a selection when it went back to the pool, it would join no chain and stay dim.
    selected = false;
    highlighted = false;
    preSelected = false;
    SetLight(false);
    Tint(engine::Color::white());
}

void IHighlightableComponent::OnDisable() {
    SelectionManager::OnSelectionStarted.Remove(this, &IHighlightableComponent::Blur);
    SelectionManager::OnSelectionEnded.Remove(this, &IHighlightableComponent::Clear);
    SelectionManager::OnSelectionStarted.Remove(this, &IHighlightableComponent::TipReset);
    // The deactivation stopped a running pulse; without this the item could never pulse again.
    if (tip) {
        pulse_ = {};
        // The outline itself is not hidden here; OnEnable does that when a selectable item comes
        // back.
        SetTipAlpha(1.0f);
        tip = false;
    }
}

// --- selection look -------------------------------------------------------------------------

void IHighlightableComponent::SetSelected(bool set) {
    // The animation may finish after the item is gone, so the callbacks hold a Ref and test it
    // instead of capturing this.
    const engine::Ref<IHighlightableComponent> self(this);
    if (set) {
        // Everything moves to the selected layer for the pop; afterwards only the sprites go on to
        // the popped layer, while meshes and canvases stay.
        MoveAllToLayer(kSelectedLayer);
        const auto popped = [self] {
            if (self) self->MoveSpritesToLayer(kPoppedLayer);
        };
        if (animation)
            animation->Selected(popped);
        else
            popped();
        if (lightWheel)
            if (auto* director = lightWheel->GetComponent<engine::PlayableDirector>()) director->SetEnabled(true);
    } else if (selected) {
        // Reached only if the item was selected. A hit calls SetSelected(false) whatever the
        // state, and without this test an unselected item would play the shrink animation and
        // change layers.
        MoveAllToLayer(kDeselectedLayer);
        // The sprites end in the fixed rest layer, not in the layers recorded at set-up; those
        // return with the next OnEnable.
        const auto shrunk = [self] {
            if (self) self->MoveSpritesToLayer(kRestLayer);
        };
        if (animation)
            animation->DeSelected(shrunk);
        else
            shrunk();
    }
    if (selectionOutlineObjects.size() > 1) ShowSelectionOutline(1, set);
    Show(lightWheel, set);
    // Stored last, because the branch above needs the state from before the call.
    selected = set;
}

void IHighlightableComponent::SetOutline(bool set) {
    ShowSelectionOutline(0, set);
    // Only switching off touches the flag; showing the outline does not mark the item as
    // highlighted.
    if (!set) highlighted = false;
}

void IHighlightableComponent::SetLight(bool set) {
    if (!circleLightObject || TagContains("nested")) return;
    Show(circleLightObject, set);
}

// Replaces the whole colour, alpha included, and reaches the outlines and the wheel, which are
// among the collected sprites. Meshes and canvases keep theirs.
void IHighlightableComponent::Tint(engine::Color color) {
    for (const auto& renderer : spriteRenderers)
        if (renderer) renderer->color = color;
    for (const auto& text : texts)
        if (text) text->color = color;
}

void IHighlightableComponent::Blur() { Tint(kBlurColor); }

// Leaves `selected` and the second outline as they are; those change through SetSelected. The
// highlighted flag is cleared by way of SetOutline.
void IHighlightableComponent::Clear() {
    Tint(engine::Color::white());
    SetLight(false);
    SetOutline(false);
    preSelected = false;
}

// --- hint pulse -----------------------------------------------------------------------------

void IHighlightableComponent::SetTip() {
    if (selectionOutlineObjects.empty() || !selectionOutlineObjects[0] || !gameObject()->activeInHierarchy()) return;
    // Once, however often a hint asks: one reset ends the pulse and its subscription.
    SelectionManager::OnSelectionStarted.Remove(this, &IHighlightableComponent::TipReset);
    SelectionManager::OnSelectionStarted.Add(this, &IHighlightableComponent::TipReset);
    // A hint asked for during a pulse lets the fade run on instead of starting it over.
    if (tip) return;
    tip = true;
    // Drawn from transparent, so the outline does not flash before the first fade step.
    SetTipAlpha(0.0f);
    ShowSelectionOutline(0, true);
    pulse_ = StartCoroutine(Pulse());
}

// Fades the first outline in, then out, each over kTipPhaseSeconds. At 80% of a phase t is 0.8,
// which gives alpha 0.8 while rising and 0.2 while falling.
engine::Routine IHighlightableComponent::Pulse() {
    for (int phase = 0; phase < 2; ++phase) {
        const bool rising = phase == 0;
        // Taken once per phase, so the fade follows elapsed time and lasts about as long at a low
        // frame rate as at a high one.
        const double start = engine::Time::preciseTime();
        float t = 0.0f;
        do {
            co_await engine::WaitForEndOfFrame{};
            // The clamp makes the last step land on exactly 1 even when a frame overshoots, so the
            // phases end at alpha 1 and 0 and the loop can stop.
            t = engine::Mathf::Clamp01(static_cast<float>(engine::Time::preciseTime() - start) / kTipPhaseSeconds);
            SetTipAlpha(rising ? t : 1.0f - t);
        } while (t < 1.0f);
    }
    EndPulse();
}

void IHighlightableComponent::EndPulse() {
    // The pulse ends itself here: there is no running routine left to stop.
    pulse_ = {};
    TipReset();
}

// Ends the hint from either side: called by EndPulse when the fade is through, or by the event
// when a selection starts first. In the second case it unsubscribes while the event is being
// raised, so the event has to allow that.
void IHighlightableComponent::TipReset() {
    if (pulse_ != engine::Coroutine{}) StopCoroutine(pulse_);
    pulse_ = {};
    // The outline is shared with SetOutline, which does not touch alpha; left at the fade's last
    // value it could be switched on and still be invisible.
    SetTipAlpha(1.0f);
    ShowSelectionOutline(0, false);
    SelectionManager::OnSelectionStarted.Remove(this, &IHighlightableComponent::TipReset);
    tip = false;
}

// Sets white along with the alpha, so a dimming tint on this outline is overwritten too.
void IHighlightableComponent::SetTipAlpha(float alpha) {
    if (selectionOutlineObjects.empty() || !selectionOutlineObjects[0]) return;
    if (auto* renderer = selectionOutlineObjects[0]->GetComponent<engine::SpriteRenderer>())
        renderer->color = engine::Color{1.0f, 1.0f, 1.0f, alpha};
}

// --- helpers --------------------------------------------------------------------------------

engine::Transform* IHighlightableComponent::Picture() const {
    // The picture is the first child by position. The parts made in Awake are placed under it, not
    // beside it, which keeps index 0 valid; a child inserted before it would be scaled and
    // decorated in its place.
    return transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
}

bool IHighlightableComponent::TagContains(std::string_view part) const {
    // Matches anywhere in the tag, so a longer tag with "nested" inside it passes as well.
    return gameObject()->tag().find(part) != std::string::npos;
}

// Renderers take the layer by id and canvases by name, so both forms must mean the same layer.
void IHighlightableComponent::MoveAllToLayer(const char* layer) {
    MoveSpritesToLayer(layer);
    const int id = engine::SortingLayer::NameToID(layer);
    for (const auto& renderer : meshRenderers)
        if (renderer) renderer->SetSortingLayerID(id);
    for (const auto& canvas : canvases)
        if (canvas) canvas->sortingLayerName = layer;
}

void IHighlightableComponent::MoveSpritesToLayer(const char* layer) {
    const int id = engine::SortingLayer::NameToID(layer);
    for (const auto& renderer : spriteRenderers)
        if (renderer) renderer->SetSortingLayerID(id);
}

void IHighlightableComponent::ShowSelectionOutline(size_t index, bool visible) {
    // The range check lets callers name outline 1 on items for which no outlines were made.
    if (index < selectionOutlineObjects.size()) Show(selectionOutlineObjects[index], visible);
}

}  // namespace game
