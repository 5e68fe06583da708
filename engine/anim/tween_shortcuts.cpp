/*
 * Builds ready-made tweens by giving Tween::To a getter, a setter, an end value and a duration.
 * The shortcuts all end in On, which ties the tween to its target. Those for a Transform call its
 * position, scale or angle methods directly. Those for a Component first look up a named
 * PropertyAccessor of the right kind, then pass the value through an array of four floats; a
 * failed lookup is logged and gives an inactive handle.
 */
#include "engine/anim/tween_shortcuts.h"

#include "engine/anim/animated_property.h"
#include "engine/anim/tween_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// The getters and setters hold a Ref: the runner kills a tween whose target died before it
// calls them, so the checks here only guard direct use.
template <typename V, typename T, typename Get, typename Set>
Tween On(T* target, Get get, Set set, V endValue, float duration) {
    if (!target) return Tween();
    Ref<T> ref(target);
    // Both lambdas hold their own copies of ref and the accessor functions, since they run after
    // this call has returned. With the target gone, the getter yields V{} and the setter does
    // nothing.
    return Tween::To(std::function<V()>([ref, get]() -> V { return ref ? get(*ref) : V{}; }),
                     std::function<void(V)>([ref, set](V v) {
                         if (ref) set(*ref, v);
                     }),
                     endValue, duration)
        .SetTarget(target);
}

Tween Rotate(Transform* target, float endZ, float duration, RotateMode mode, bool local) {
    Tween t = On<float>(
        target, [local](Transform& tr) { return local ? tr.localEulerAngles().z : tr.eulerAngles().z; },
        [local](Transform& tr, float z) {
            // The angles are read again on each write, so only z is replaced and x and y keep
            // whatever values they have by then.
            Vector3 e = local ? tr.localEulerAngles() : tr.eulerAngles();
            e.z = z;
            local ? tr.SetLocalEulerAngles(e) : tr.SetEulerAngles(e);
        },
        endZ, duration);
    // The flag lives on the runner's node, so the tween has to be created first. The null check
    // covers a handle without a node, such as the one a null target gives.
    if (mode == RotateMode::Fast)
        if (auto* n = TweenRunner::Get().Find(t)) n->shortestAngle = true;
    return t;
}

// Checks the kind as well as the name, because callers fix the value type at compile time and read
// the channels accordingly. A property with the right name but another kind counts as missing.
const PropertyAccessor* Numeric(Component* target, const char* property, PropertyKind kind) {
    const PropertyAccessor* a = AnimatedProperty::Find(*target, property);
    return a && a->kind == kind ? a : nullptr;
}

// V has to match the accessor's kind, which the callers ensure through Numeric. The accessor is
// held as a bare pointer, so it must outlive the tween.
template <typename V>
Tween OnProperty(Component* target, const PropertyAccessor* accessor, V endValue, float duration) {
    return On<V>(
        target,
        [accessor](Component& c) {
            float ch[4] = {};
            accessor->get(c, ch);
            return AnimatedProperty::FromChannels<V>(ch);
        },
        [accessor](Component& c, V v) {
            float ch[4] = {};
            AnimatedProperty::ToChannels(v, ch);
            accessor->set(c, ch);
        },
        endValue, duration);
}

// Reads the type and object name from target, so callers must rule out null first.
Tween Missing(Component* target, const char* call, const char* property) {
    Log::Error("{}: {} on '{}' has no animatable \"{}\"", call, target->typeName(), target->gameObject()->name(),
               property);
    return Tween();
}

}  // namespace

Tween DOMove(Transform* target, Vector3 endValue, float duration) {
    return On<Vector3>(
        target, [](Transform& t) { return t.position(); }, [](Transform& t, Vector3 v) { t.SetPosition(v); }, endValue,
        duration);
}

// Reads the whole position and replaces x alone, so a DOMoveY can run on the same transform: from
// (2, 5, 0), writing x = 8 gives (8, 5, 0).
Tween DOMoveX(Transform* target, float endValue, float duration) {
    return On<float>(
        target, [](Transform& t) { return t.position().x; },
        [](Transform& t, float x) {
            Vector3 p = t.position();
            p.x = x;
            t.SetPosition(p);
        },
        endValue, duration);
}

Tween DOMoveY(Transform* target, float endValue, float duration) {
    return On<float>(
        target, [](Transform& t) { return t.position().y; },
        [](Transform& t, float y) {
            Vector3 p = t.position();
            p.y = y;
            t.SetPosition(p);
        },
        endValue, duration);
}

Tween DOLocalMove(Transform* target, Vector3 endValue, float duration) {
    return On<Vector3>(
        target, [](Transform& t) { return t.localPosition(); }, [](Transform& t, Vector3 v) { t.SetLocalPosition(v); },
        endValue, duration);
}

// Same read-and-replace as DOMoveX, but on the position relative to the parent.
Tween DOLocalMoveX(Transform* target, float endValue, float duration) {
    return On<float>(
        target, [](Transform& t) { return t.localPosition().x; },
        [](Transform& t, float x) {
            Vector3 p = t.localPosition();
            p.x = x;
            t.SetLocalPosition(p);
        },
        endValue, duration);
}

Tween DOLocalMoveY(Transform* target, float endValue, float duration) {
    return On<float>(
        target, [](Transform& t) { return t.localPosition().y; },
        [](Transform& t, float y) {
            Vector3 p = t.localPosition();
            p.y = y;
            t.SetLocalPosition(p);
        },
        endValue, duration);
}

Tween DOScale(Transform* target, Vector3 endValue, float duration) {
    return On<Vector3>(
        target, [](Transform& t) { return t.localScale(); }, [](Transform& t, Vector3 v) { t.SetLocalScale(v); },
        endValue, duration);
}

Tween DOScale(Transform* target, float endValue, float duration) {
    return DOScale(target, Vector3{endValue, endValue, endValue}, duration);
}

Tween DORotate(Transform* target, float endZ, float duration, RotateMode mode) {
    return Rotate(target, endZ, duration, mode, false);
}

Tween DOLocalRotate(Transform* target, float endZ, float duration, RotateMode mode) {
    return Rotate(target, endZ, duration, mode, true);
}

Tween DOColor(Component* target, Color endValue, float duration) {
    // Numeric dereferences the target, so null has to be turned away before the lookup.
    if (!target) return Tween();
    const PropertyAccessor* color = Numeric(target, "color", PropertyKind::Color);
    if (!color) return Missing(target, "DOColor", "color");
    return OnProperty<Color>(target, color, endValue, duration);
}

// The color is tried first, so a target with both properties fades through its color and its float
// alpha is left alone.
Tween DOFade(Component* target, float endAlpha, float duration) {
    if (!target) return Tween();
    if (const PropertyAccessor* color = Numeric(target, "color", PropertyKind::Color))
        return On<float>(
            target,
            [color](Component& c) {
                float ch[4] = {};
                color->get(c, ch);
                return ch[3];
            },
            [color](Component& c, float a) {
                // Takes the current channels and changes only the fourth, so a color change made
                // during the fade is kept: (1, 0.5, 0, 1) with a = 0.25 becomes (1, 0.5, 0, 0.25).
                float ch[4] = {};
                color->get(c, ch);
                ch[3] = a;
                color->set(c, ch);
            },
            endAlpha, duration);
    if (const PropertyAccessor* alpha = Numeric(target, "alpha", PropertyKind::Float))
        return OnProperty<float>(target, alpha, endAlpha, duration);
    return Missing(target, "DOFade", "color");
}

Tween DOFillAmount(Component* target, float endValue, float duration) {
    if (!target) return Tween();
    const PropertyAccessor* fill = Numeric(target, "fillAmount", PropertyKind::Float);
    if (!fill) return Missing(target, "DOFillAmount", "fillAmount");
    return OnProperty<float>(target, fill, endValue, duration);
}

Tween DOAnchorPos(Component* target, Vector2 endValue, float duration) {
    if (!target) return Tween();
    const PropertyAccessor* anchored = Numeric(target, "anchoredPosition", PropertyKind::Vector2);
    if (!anchored) return Missing(target, "DOAnchorPos", "anchoredPosition");
    return OnProperty<Vector2>(target, anchored, endValue, duration);
}

}  // namespace engine
