/*
 * Turns linear progress into eased progress, either by a closed formula or by sampling a curve.
 * The formula overload of EvaluateEase settles the exact ends itself and passes the rest to
 * Formula, which leans on OutBounce and Elastic for the two families that need more than one
 * expression. Names are read by comparing the text with EaseName for each entry of kAllEases, so a
 * new ease needs a case in Formula, an entry in that table and a case in EaseName. Nothing here
 * keeps state between calls.
 */
#include "engine/anim/ease.h"

#include <cmath>
#include <numbers>

#include "engine/anim/animation_curve.h"
#include "engine/core/log.h"
#include "engine/core/same_name.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    // The last centre is 2.625/2.75, so t = 1 lies 0.125/2.75 past it and gives 0.015625 +
    // 0.984375 = 1.
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Penner's elastic with amplitude a and period p: an amplitude of at least 1 shifts the phase so
// the wave still starts from the end value.
struct ElasticShape {
    float amplitude;
    float period;
    // Measured in the same units as t and period, not in radians; the formulas subtract it before
    // scaling to an angle.
    float phase;
};

ElasticShape Elastic(float overshoot, float period, float defaultPeriod) {
    ElasticShape e{overshoot, period == 0.0f ? defaultPeriod : period, 0.0f};
    // asin(1 / amplitude) exists only from amplitude 1 up, so smaller values, and NaN through the
    // negated test, are raised to 1. A quarter period is what the other branch gives at exactly 1,
    // so the two join without a jump.
    if (!(e.amplitude >= 1.0f)) {
        e.amplitude = 1.0f;
        e.phase = e.period / 4.0f;
    } else {
        // Chosen so that amplitude times the sine of the phase angle is 1, which cancels the end
        // value at the start of the wave. With the default overshoot 1.70158 and period 0.3 the
        // phase is about 0.03.
        e.phase = e.period / kTwoPi * std::asin(1.0f / e.amplitude);
    }
    return e;
}

float Formula(Ease ease, float t, float overshoot, float period) {
    switch (ease) {
        case Ease::Unset:
        // The same as 1 - (1 - t)^2: t = 0.5 gives 0.75.
        case Ease::OutQuad: return -t * (t - 2.0f);
        case Ease::Linear: return t;

        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;

        case Ease::InQuad: return t * t;
        // The InOut powers run the In shape at double speed and half height up to 0.5, then its
        // mirror image with u falling from 1 to 0. Here t = 0.25 gives 0.125 and t = 0.75 gives 1
        // - 0.25 / 2 = 0.875; both halves meet at 0.5.
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u / 2.0f;
        }

        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            // Out forms of the powers are the In form turned round: 1 - In(1 - t).
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            // The factor is (2t)^3 / 2 multiplied out. It doubles with each higher power, 8 for
            // the fourth and 16 for the fifth, which keeps the first half ending at 0.5.
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u / 2.0f;
        }

        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u * u / 2.0f;
        }

        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u * u * u / 2.0f;
        }

        // At t = 0 this alone would give 2^-10, about 0.001, and OutExpo at 1 would stop as far
        // short of 1; EvaluateEase answers those two inputs before they get here.
        case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return std::exp2(20.0f * t - 10.0f) / 2.0f;
            return (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;

        // The circle forms need t within 0..1, since beyond it the square root is taken of a
        // negative number and yields NaN. For t = 0.6 the result is 1 - 0.8 = 0.2.
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return (1.0f - std::sqrt(1.0f - u * u)) / 2.0f;
            }
            const float u = -2.0f * t + 2.0f;
            return (std::sqrt(1.0f - u * u) + 1.0f) / 2.0f;
        }

        case Ease::InElastic: {
            const ElasticShape e = Elastic(overshoot, period, 0.3f);
            // u runs from -1 to 0, so the power of two swells the wave towards the end. At u = 0
            // the phase makes the sine -1 / amplitude, and the leading minus turns that into 1.
            const float u = t - 1.0f;
            return -(e.amplitude * std::exp2(10.0f * u) * std::sin((u - e.phase) * kTwoPi / e.period));
        }
        case Ease::OutElastic: {
            const ElasticShape e = Elastic(overshoot, period, 0.3f);
            return e.amplitude * std::exp2(-10.0f * t) * std::sin((t - e.phase) * kTwoPi / e.period) +
                   1.0f;
        }
        case Ease::InOutElastic: {
            const ElasticShape e = Elastic(overshoot, period, 0.3f * 1.5f);
            // u runs from -1 to 1 with the growing wave before 0 and the decaying one after it. At
            // t = 0.5 the second branch gives -0.5 + 1 = 0.5, which is where the first one
            // arrives.
            const float u = 2.0f * t - 1.0f;
            const float wave = std::sin((u - e.phase) * kTwoPi / e.period);
            if (u < 0.0f) return -0.5f * (e.amplitude * std::exp2(10.0f * u) * wave);
            return e.amplitude * std::exp2(-10.0f * u) * wave * 0.5f + 1.0f;
        }

        // Negative at first: with the default overshoot t = 0.5 gives 0.25 * (1.35079 - 1.70158),
        // about -0.088. The deepest dip is about 0.1.
        case Ease::InBack: return t * t * ((overshoot + 1.0f) * t - overshoot);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would also halve the dip. Raising 1.70158
            // to about 2.595 brings it back to roughly 0.1.
            const float s = overshoot * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return u * u * ((s + 1.0f) * u - s) / 2.0f;
            }
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((s + 1.0f) * u + s) + 2.0f) / 2.0f;
        }

        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Two half-size bounces joined at 0.5: the first is InBounce squeezed into 0..0.5, the
            // second OutBounce in 0.5..1.
            if (t < 0.5f) return (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f;
            return (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;

        case Ease::Curve: break;  // rejected by EvaluateEase before it gets here
    }
    return t;
}

// EaseFromName finds just the eases listed here, so a value left out could be named by EaseName
// but not read back.
constexpr Ease kAllEases[] = {
    Ease::Unset,      Ease::Linear,     Ease::InSine,       Ease::OutSine,    Ease::InOutSine,
    Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,    Ease::OutCubic,
    Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,     Ease::InOutQuart, Ease::InQuint,
    Ease::OutQuint,   Ease::InOutQuint, Ease::InExpo,       Ease::OutExpo,    Ease::InOutExpo,
    Ease::InCirc,     Ease::OutCirc,    Ease::InOutCirc,    Ease::InElastic,  Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,   Ease::OutBack,      Ease::InOutBack,  Ease::InBounce,
    Ease::OutBounce,  Ease::InOutBounce, Ease::Curve,
};

}  // namespace

float EvaluateEase(Ease ease, float t, float overshoot, float period) {
    ASSERT(ease != Ease::Curve, "Ease::Curve needs its curve: call EvaluateEase(curve, t)");
    // Every formula is exactly 0 and 1 at the ends on paper, but float rounding (Back with its
    // overshoot, Elastic with its sine) can miss by an ulp, and Expo never reaches them at all.
    if (t == 0.0f) return 0.0f;
    // Only the exact ends are caught and nothing is clamped: Linear at 1.2 returns 1.2.
    if (t == 1.0f) return 1.0f;
    return Formula(ease, t, overshoot, period);
}

float EvaluateEase(const AnimationCurve& curve, float t) {
    // Without keys there is no first or last time to read, so an empty curve eases to 0
    // throughout.
    if (curve.length() == 0) return 0.0f;
    const float start = curve[0].time;
    const float end = curve[curve.length() - 1].time;
    // Keys from time 2 to 6 put t = 0.25 at time 3. The ends are not pinned here: t = 1 gives
    // whatever the curve holds at its last key.
    return curve.Evaluate(start + (end - start) * t);
}

std::optional<Ease> EaseFromName(std::string_view name) {
    // The length test leaves a bare "ease" whole, and it then matches nothing. No ease name begins
    // with these letters, so removing them cannot damage a name given without the prefix.
    if (name.size() > 4 && SameNameIgnoringCase(name.substr(0, 4), "ease")) name.remove_prefix(4);
    for (Ease e : kAllEases)
        if (SameNameIgnoringCase(EaseName(e), name)) return e;
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    // There is no default case, so compilers can warn about an enumerator that lacks a name. The
    // views point at string literals and stay valid for the whole run.
    switch (ease) {
        case Ease::Unset: return "Unset";
        case Ease::Linear: return "Linear";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InQuart: return "InQuart";
        case Ease::OutQuart: return "OutQuart";
        case Ease::InOutQuart: return "InOutQuart";
        case Ease::InQuint: return "InQuint";
        case Ease::OutQuint: return "OutQuint";
        case Ease::InOutQuint: return "InOutQuint";
        case Ease::InExpo: return "InExpo";
        case Ease::OutExpo: return "OutExpo";
        case Ease::InOutExpo: return "InOutExpo";
        case Ease::InCirc: return "InCirc";
        case Ease::OutCirc: return "OutCirc";
        case Ease::InOutCirc: return "InOutCirc";
        case Ease::InElastic: return "InElastic";
        case Ease::OutElastic: return "OutElastic";
        case Ease::InOutElastic: return "InOutElastic";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::InOutBack: return "InOutBack";
        case Ease::InBounce: return "InBounce";
        case Ease::OutBounce: return "OutBounce";
        case Ease::InOutBounce: return "InOutBounce";
        case Ease::Curve: return "Curve";
    }
    return "Unset";
}

}  // namespace engine
