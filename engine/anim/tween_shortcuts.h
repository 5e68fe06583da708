#pragma once
#include "engine/anim/tween.h"
#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine {

class Component;
class Transform;

// How DORotate reaches its end angle.
enum class RotateMode {
    Fast,           // the short way round (350 -> 10 turns 20 degrees)
    FastBeyond360,  // the whole difference (0 -> 720 turns twice)
};

// Tweens of common properties, each targeting the object it moves (so Tween::Kill(target)
// and the target's destruction end it). A null target makes no tween (an inactive handle).
Tween DOMove(Transform* target, Vector3 endValue, float duration);
Tween DOMoveX(Transform* target, float endValue, float duration);
Tween DOMoveY(Transform* target, float endValue, float duration);
Tween DOLocalMove(Transform* target, Vector3 endValue, float duration);
Tween DOLocalMoveX(Transform* target, float endValue, float duration);
Tween DOLocalMoveY(Transform* target, float endValue, float duration);
Tween DOScale(Transform* target, Vector3 endValue, float duration);
Tween DOScale(Transform* target, float endValue, float duration);
// About z, in degrees: the game is flat.
Tween DORotate(Transform* target, float endZ, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* target, float endZ, float duration, RotateMode mode = RotateMode::Fast);

// Through the target's animated properties (animated_property.h): DOColor and DOFade need a
// "color" property (DOFade also takes a float "alpha", as a canvas group has), DOFillAmount a
// float "fillAmount", DOAnchorPos a Vector2 "anchoredPosition". A target without one logs an
// error and gets an inactive handle.
Tween DOColor(Component* target, Color endValue, float duration);
Tween DOFade(Component* target, float endAlpha, float duration);
Tween DOFillAmount(Component* target, float endValue, float duration);
Tween DOAnchorPos(Component* target, Vector2 endValue, float duration);

}  // namespace engine
