#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/serial/reflect.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class Canvas;
class RectTransform;
class Texture;

// Base of everything a canvas draws (Image, RawImage, Text, an input field's caret). A graphic
// fills a UiMesh in its rectangle's local space; its canvas draws it in hierarchy order, tinted
// by `color` and by the tint that buttons and toggles fade (kept apart from `color`, as the game
// sets both), faded by canvas groups and clipped by masks. A graphic with `raycastTarget` takes
// pointer hits inside its rectangle.
class Graphic : public Behaviour {
public:
    ~Graphic() override;

    // authored
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object; null outside any canvas.
    Canvas* canvas() const;

    // The tint selectables drive. Fades run on unscaled time when asked, in the animation step.
    Color tint() const { return tint_; }
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool fading() const { return fade_.active; }

    // What the mesh samples; null draws plain vertex colour.
    virtual const Texture* mainTexture() const { return nullptr; }
    virtual void PopulateMesh(UiMesh& mesh);
    // Whether a point in local space hits this graphic (its rectangle, unless a subclass knows
    // better).
    virtual bool ContainsLocalPoint(Vector2 local) const;

    // Advances a running fade (UiSystem).
    void StepFade(float scaledDelta, float unscaledDelta);

protected:
    // A graphic lives on a RectTransform; a plain transform is swapped for one.
    void EngineEnable() override;

private:
    struct Fade {
        Color from, to;
        float elapsed = 0.0f, duration = 0.0f;
        bool unscaled = true;
        bool active = false;
    };
    Color tint_ = Color::white();
    Fade fade_;
};

}  // namespace engine

REFLECT(engine::Graphic, color, raycastTarget)
