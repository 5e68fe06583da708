#pragma once
#include <optional>
#include <string_view>

namespace engine {

class AnimationCurve;

// The easing functions tweens shape their progress with: the Penner set in In/Out/InOut forms.
enum class Ease {
    Unset,  // "no choice made": the tween default, OutQuad
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Curve,  // shaped by an AnimationCurve: evaluate with the curve overload below
};

inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress for t in 0..1; every ease gives exactly 0 at 0 and exactly 1 at 1, so a
// finished tween lands on its end value. overshoot is how far Back eases pull past the ends
// and the amplitude of Elastic eases (below 1 counts as 1). period is the Elastic
// oscillation period; 0 means 0.3 (0.45 for InOutElastic).
// Ease::Curve has no formula of its own: passing it here is a programming error.
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0.0f);

// A curve used as an ease: t 0..1 runs across the curve from its first key to its last.
float EvaluateEase(const AnimationCurve& curve, float t);

// Content names, case-insensitive, with or without an "ease" prefix: "easeInOutExpo",
// "InOutExpo", "outquad", "Linear".
std::optional<Ease> EaseFromName(std::string_view name);
// The enum's own spelling ("InOutExpo"), which EaseFromName reads back.
std::string_view EaseName(Ease ease);

}  // namespace engine
