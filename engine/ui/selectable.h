#pragma once
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/serial/reflect.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image;

// How a selectable shows its state on its target graphic.
enum class Transition { None, ColorTint, SpriteSwap };

// The tints of each state, multiplied into the target graphic's colour and faded over
// fadeDuration seconds of unscaled time.
struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

// The sprites a SpriteSwap transition shows (none: the image's own sprite).
struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

// Base of the UI controls: it tracks whether the pointer is over it, holds it down, or it is
// selected, and shows that (or that it is not interactable) through its transition. It is not
// interactable when `interactable` is off or a CanvasGroup above says so.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    // authored
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    // Makes this the event system's selected object.
    void Select();
    SelectionState currentSelectionState() const;
    Image* image() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    // Follows changes the events do not announce (interactable switched, a canvas group).
    void Update() override;

protected:
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransition(bool instant);

    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;

private:
    SelectionState shown_ = SelectionState::Normal;
    bool shownOnce_ = false;
};

}  // namespace engine

REFLECT_ENUM(engine::Transition, None, ColorTint, SpriteSwap)
REFLECT(engine::ColorBlock, normalColor, highlightedColor, pressedColor, selectedColor, disabledColor, colorMultiplier,
        fadeDuration)
REFLECT(engine::SpriteState, highlightedSprite, pressedSprite, selectedSprite, disabledSprite)
REFLECT(engine::Selectable, interactable, transition, colors, spriteState, targetGraphic)
