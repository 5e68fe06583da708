/*
 * Builds, edits and evaluates a keyframed curve whose keys stay sorted by time, finite and
 * distinct. SetKeys establishes that order for a whole list, and AddKey and MoveKey keep it for
 * single edits, which is what lets Evaluate binary-search for a segment and divide by its length.
 * Evaluate first passes the time through WrapTime, which folds a looping time back between the
 * first and last key and leaves a clamped one for the end-value checks. The static factories
 * produce ordinary two-key curves, or a single key when both times are equal.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/same_name.h"

namespace engine {
namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

std::optional<WrapMode> WrapModeFromName(std::string_view name) {
    struct Entry {
        std::string_view name;
        WrapMode mode;
    };
    // Clips and curves share one list of names in content; for a curve the "play once" and
    // "hold the last frame" names both mean holding the end value.
    static constexpr Entry kEntries[] = {
        {"Clamp", WrapMode::Clamp},   {"ClampForever", WrapMode::Clamp},
        {"Once", WrapMode::Clamp},    {"Default", WrapMode::Clamp},
        {"Loop", WrapMode::Loop},     {"PingPong", WrapMode::PingPong},
    };
    for (const auto& e : kEntries)
        if (SameNameIgnoringCase(e.name, name)) return e.mode;
    // An unknown name gives nothing instead of a default, so the JSON reader can report it.
    return std::nullopt;
}

// WrapModeFromName accepts each name returned here, so a written mode reads back unchanged. The
// aliases are not kept: a curve read with "Once" is written as "Clamp".
std::string_view WrapModeName(WrapMode mode) {
    switch (mode) {
        case WrapMode::Clamp: return "Clamp";
        case WrapMode::Loop: return "Loop";
        case WrapMode::PingPong: return "PingPong";
    }
    return "Clamp";
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // NaN times would break the sort's ordering, and an infinite time makes an infinitely long
    // segment, so both are dropped before sorting.
    std::erase_if(keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
    // Stable, so that of two keys at one time the one listed first survives.
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
    // unique packs the survivors to the front and returns where the leftovers start; times 0, 1,
    // 1, 2 keep three keys.
    auto last = std::unique(keys.begin(), keys.end(),
                            [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; });
    keys.erase(last, keys.end());
    keys_ = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    // Equal times would divide by zero in the slope below.
    if (timeStart == timeEnd) return AnimationCurve{Keyframe{timeStart, valueStart, 0.0f, 0.0f}};
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // Evaluate reads only the tangents facing into a segment, so the outer two can be 0 without
    // bending the line. From (0, 0) to (2, 1) both inner tangents are 0.5.
    return AnimationCurve{Keyframe{timeStart, valueStart, 0.0f, slope},
                          Keyframe{timeEnd, valueEnd, slope, 0.0f}};
}

// With both tangents 0 the cubic reduces to a blend of 3s^2 - 2s^3, so a quarter of the way from 0
// to 1 reads 0.15625.
AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe{timeStart, valueStart, 0.0f, 0.0f}};
    return AnimationCurve{Keyframe{timeStart, valueStart, 0.0f, 0.0f},
                          Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return EaseInOut(timeStart, value, timeEnd, value);
}

// Needs at least two keys, which Evaluate checks first; with one key the length would be 0 and
// fmod would give NaN. A NaN time fails both comparisons and comes back unchanged.
float AnimationCurve::WrapTime(float time) const {
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    WrapMode mode;
    if (time < start)
        mode = preWrapMode;
    else if (time > end)
        mode = postWrapMode;
    else
        return time;

    const float length = end - start;  // > 0: keys have distinct times
    switch (mode) {
        case WrapMode::Clamp:
            return time;  // Evaluate holds the end values outside the range
        case WrapMode::Loop: {
            float offset = std::fmod(time - start, length);
            // fmod keeps the sign of its first argument, so a time before the first key needs
            // shifting up. With keys from 0 to 2, time -0.5 gives offset -0.5 and then 1.5.
            if (offset < 0.0f) offset += length;
            return start + offset;
        }
        case WrapMode::PingPong: {
            const float period = 2.0f * length;
            float offset = std::fmod(time - start, period);
            if (offset < 0.0f) offset += period;
            // The second half of the period runs backwards. With keys from 0 to 2 the period is 4,
            // so time 3 is mirrored to 1, and time -0.5 becomes 3.5 and then 0.5.
            if (offset > length) offset = period - offset;
            return start + offset;
        }
    }
    return time;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_.front().value;

    const float t = WrapTime(time);
    // NaN would pass both range checks below, and upper_bound would then return end(), which must
    // not be dereferenced.
    if (std::isnan(t)) return std::numeric_limits<float>::quiet_NaN();
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;

    // First key after t; the range checks above keep it strictly inside the list.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float value, const Keyframe& k) { return value < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);

    // Must come before the cubic, where an infinite tangent would give an infinity or NaN. The
    // step holds the earlier value right up to the next key's time, at which the next segment or
    // the end check takes over.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    const float d = k1.time - k0.time;
    // s runs from 0 to 1 across the segment. Tangents are per second, so the sum below multiplies
    // them by d to get the change per segment. Halfway along the line from (0, 0) to (2, 1) with
    // slopes 0.5, the tangent terms cancel and the result is 0.5.
    const float s = (t - k0.time) / d;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * d * k0.outTangent + h01 * k1.value + h11 * d * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;
    // lower_bound finds the first key not earlier than the new one, so a key at the same time can
    // only be at this position.
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierThan);
    if (at != keys_.end() && at->time == key.time) return -1;
    // The index is read before inserting: insert may reallocate and leave `at` dangling.
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

// Takes the key out and adds it again, so it lands in time order. With keys at 0, 1 and 2, moving
// index 0 to time 1.5 returns 1.
int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    ASSERT(index >= 0 && index < length(), "MoveKey index out of range: check length() first");
    const float oldTime = keys_[static_cast<size_t>(index)].time;
    keys_.erase(keys_.begin() + index);

    Keyframe moved = key;
    // Searched after the erase, so the key's own old time does not count as taken.
    const bool taken = std::any_of(keys_.begin(), keys_.end(),
                                   [&](const Keyframe& k) { return k.time == moved.time; });
    if (taken || !std::isfinite(moved.time)) moved.time = oldTime;
    return AddKey(moved);  // cannot fail: oldTime was free once the key was taken out
}

void AnimationCurve::RemoveKey(int index) {
    ASSERT(index >= 0 && index < length(), "RemoveKey index out of range: check length() first");
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    ASSERT(index >= 0 && index < length(),
           "SmoothTangents index out of range: check length() first");
    const size_t i = static_cast<size_t>(index);
    Keyframe& key = keys_[i];
    if (keys_.size() == 1) {
        key.inTangent = key.outTangent = 0.0f;
        return;
    }
    // NaN would slip through both comparisons of the clamp below and end up in the tangents.
    if (std::isnan(weight)) weight = 0.0f;
    weight = weight < -1.0f ? -1.0f : (weight > 1.0f ? 1.0f : weight);

    auto slope = [](const Keyframe& a, const Keyframe& b) {
        return (b.value - a.value) / (b.time - a.time);
    };
    float tangent;
    // An inner key blends the slopes on its two sides. With slopes 1 and 3, weight 0 gives 2 and
    // weight 1 gives 3.
    if (i == 0)
        tangent = slope(key, keys_[1]);
    else if (i + 1 == keys_.size())
        tangent = slope(keys_[i - 1], key);
    else
        tangent = slope(keys_[i - 1], key) * (1.0f - weight) * 0.5f +
                  slope(key, keys_[i + 1]) * (1.0f + weight) * 0.5f;
    key.inTangent = key.outTangent = tangent;
}

const Keyframe& AnimationCurve::operator[](int index) const {
    ASSERT(index >= 0 && index < length(), "curve key index out of range: check length() first");
    return keys_[static_cast<size_t>(index)];
}

}  // namespace engine
