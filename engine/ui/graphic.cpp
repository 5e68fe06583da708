/*
 * Gives drawable UI elements their default quad and rectangle hit test, and runs the fade of their
 * tint. CrossFadeColor sets the tint at once or stores a fade and hands the graphic to UiSystem;
 * StepFade then moves the tint until the fade ends.
 */
#include "engine/ui/graphic.h"

#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

Graphic::~Graphic() = default;

void Graphic::EngineEnable() { gameObject()->UseTransform<RectTransform>(); }

RectTransform* Graphic::rectTransform() const { return ComponentCast<RectTransform>(transform()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

void Graphic::PopulateMesh(UiMesh& mesh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    mesh.AddQuad(rt->rect(), Rect(0, 0, 1, 1), color);
}

bool Graphic::ContainsLocalPoint(Vector2 local) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    const Rect r = rt->rect();
    // Edges count, so a point on the border of two touching buttons hits the one on top.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    if (!useRGB && !useAlpha) return;
    Color goal = tint_;
    if (useRGB) {
        goal.r = target.r;
        goal.g = target.g;
        goal.b = target.b;
    }
    if (useAlpha) goal.a = target.a;
    // A running fade must be replaced even when the goal equals the present tint, or it would
    // carry the tint on to its old target.
    if (goal == tint_ && !fade_.active) return;
    if (duration <= 0.0f) {
        tint_ = goal;
        fade_.active = false;
        return;
    }
    // Starts from the tint as it is now, so interrupting a fade causes no jump.
    fade_ = Fade{tint_, goal, 0.0f, duration, ignoreTimeScale, true};
    UiSystem::Get().WatchFade(this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(Color{tint_.r, tint_.g, tint_.b, alpha}, duration, ignoreTimeScale, true, false);
}

void Graphic::StepFade(float scaledDelta, float unscaledDelta) {
    if (!fade_.active) return;
    fade_.elapsed += fade_.unscaled ? unscaledDelta : scaledDelta;
    // A fade of 0.2 seconds from alpha 1 to 0 has t = 0.25 after 0.05 seconds, giving alpha 0.75.
    const float t = fade_.duration > 0.0f ? fade_.elapsed / fade_.duration : 1.0f;
    if (t >= 1.0f) {
        tint_ = fade_.to;
        fade_.active = false;
        return;
    }
    tint_ = Color::Lerp(fade_.from, fade_.to, t);
}

}  // namespace engine
