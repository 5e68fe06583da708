/*
 * Holds a clip's data and answers the two questions playback asks: which local time to sample for
 * an unwrapped playing time, and which events a step passed. EventsPassed returns indices into the
 * time-ordered event list, and SendAnimationEvent delivers one such event to the components that
 * registered its method. Each clip object has its own id, renewed when its bindings may have
 * changed, so that a binding cached by id is not used for other content.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/same_name.h"

namespace engine {
namespace {

// Atomic, so clips created on different threads cannot get the same id. Ids start at 1.
uint64_t NextClipId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// A long frame over a very short looping clip would otherwise list thousands of passes.
constexpr double kMaxLoopsPerStep = 64;

}  // namespace

std::optional<ClipWrapMode> ClipWrapModeFromName(std::string_view name) {
    if (SameNameIgnoringCase(name, "Once") || SameNameIgnoringCase(name, "Default") ||
        SameNameIgnoringCase(name, "Clamp"))
        return ClipWrapMode::Once;
    if (SameNameIgnoringCase(name, "Loop")) return ClipWrapMode::Loop;
    if (SameNameIgnoringCase(name, "PingPong")) return ClipWrapMode::PingPong;
    if (SameNameIgnoringCase(name, "ClampForever")) return ClipWrapMode::ClampForever;
    return std::nullopt;
}

const AssetKey* ClipAssetCurve::KeyAt(float time) const {
    if (keys.empty()) return nullptr;
    // Finds the first key later than `time` and steps back one, so a key holds from its own time
    // on: with keys at 0, 0.5 and 1, time 0.5 gives the second. Needs the keys in time order.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AssetKey& k) { return t < k.time; });
    return it == keys.begin() ? &keys.front() : &*std::prev(it);
}

AnimationClip::AnimationClip() : id_(NextClipId()) {}

// Declaring the copy operations leaves the class without implicit moves, so moving a clip copies
// it and gives a new id too. Loaded assets are shared with the source, not duplicated.
AnimationClip::AnimationClip(const AnimationClip& other)
    : name(other.name),
      length(other.length),
      wrapMode(other.wrapMode),
      curves(other.curves),
      assetCurves(other.assetCurves),
      id_(NextClipId()),
      events_(other.events_) {}

AnimationClip& AnimationClip::operator=(const AnimationClip& other) {
    if (this == &other) return *this;
    name = other.name;
    length = other.length;
    wrapMode = other.wrapMode;
    curves = other.curves;
    assetCurves = other.assetCurves;
    events_ = other.events_;
    id_ = NextClipId();  // different content under the old id would confuse bound animators
    return *this;
}

void AnimationClip::SetCurve(std::string path, std::string type, std::string property, AnimationCurve curve) {
    for (auto& c : curves)
        if (c.path == path && c.type == type && c.property == property) {
            // Same path, type and property, so existing bindings still fit and the id stays. The
            // length is not updated in either case; call RecalculateLength when the keys reach
            // further.
            c.curve = std::move(curve);
            return;
        }
    curves.push_back({std::move(path), std::move(type), std::move(property), std::move(curve)});
    id_ = NextClipId();  // a new binding: animators must bind the clip again
}

void AnimationClip::AddEvent(AnimationEvent event) {
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    // Inserting shifts later events, so indices obtained from EventsPassed before this call no
    // longer match.
    events_.insert(at, std::move(event));
}

void AnimationClip::RecalculateLength() {
    float end = 0.0f;
    for (const auto& c : curves)
        if (c.curve.length() > 0) end = std::max(end, c.curve.keys().back().time);
    for (const auto& c : assetCurves)
        if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
    for (const auto& e : events_) end = std::max(end, e.time);
    length = end;
}

float AnimationClip::LocalTime(double t, ClipWrapMode mode) const {
    const double len = length;
    // Written this way round so that a NaN length also gives 0 and never reaches fmod.
    if (!(len > 0)) return 0.0f;
    switch (mode) {
        case ClipWrapMode::Loop: {
            // fmod keeps the sign of t, hence the correction: with length 2, -0.5 becomes 1.5. A
            // time of exactly 2 gives 0, the first frame.
            double r = std::fmod(t, len);
            if (r < 0) r += len;
            return static_cast<float>(r);
        }
        case ClipWrapMode::PingPong: {
            // One period is out and back: with length 2, time 3 is one second into the way back
            // and gives 1.
            double r = std::fmod(t, 2 * len);
            if (r < 0) r += 2 * len;
            return static_cast<float>(r <= len ? r : 2 * len - r);
        }
        case ClipWrapMode::Once:
        case ClipWrapMode::ClampForever:
            break;
    }
    return static_cast<float>(std::clamp(t, 0.0, len));
}

void AnimationClip::EventsPassed(double from, double to, bool includeFrom, ClipWrapMode mode,
                                 std::vector<int>& out) const {
    out.clear();
    if (events_.empty() || to < from || (to == from && !includeFrom)) return;
    struct Passed {
        double at;
        int index;
    };
    std::vector<Passed> passed;
    // The step excludes its start and includes its end, so an event on the border of two steps
    // fires once: at 0.5 it belongs to the step 0.4 to 0.5, not to 0.5 to 0.6.
    auto consider = [&](double at, int index) {
        if ((at > from && at <= to) || (includeFrom && at == from)) passed.push_back({at, index});
    };
    const double len = length;
    // A clip of zero length takes the plain path, which keeps the divisions by the period valid.
    const bool looping = (mode == ClipWrapMode::Loop || mode == ClipWrapMode::PingPong) && len > 0;
    if (!looping) {
        for (int i = 0; i < static_cast<int>(events_.size()); ++i) consider(events_[static_cast<size_t>(i)].time, i);
    } else {
        const double period = mode == ClipWrapMode::Loop ? len : 2 * len;
        // Starts one pass early because an event at the very end of a pass falls on the start of
        // the next: with length 2 in Loop mode, an event at 2 in pass 0 lies at 2, where pass 1
        // begins.
        const double firstPass = std::max(0.0, std::floor(from / period) - 1);
        // Passes beyond the cap are dropped: a 10 s step from 0 over a 0.125 s loop would reach
        // pass 80 but stops at 64.
        const double lastPass = std::min(std::floor(to / period), firstPass + kMaxLoopsPerStep);
        for (double k = firstPass; k <= lastPass; ++k) {
            const double base = k * period;
            for (int i = 0; i < static_cast<int>(events_.size()); ++i) {
                const double e = events_[static_cast<size_t>(i)].time;
                // In PingPong with length 2, an event at 0.5 is met at 0.5 and 3.5, then again at
                // 4.5.
                consider(base + e, i);
                // On the way back; the turning points are already listed on the way out.
                if (mode == ClipWrapMode::PingPong && e > 0 && e < len) consider(base + 2 * len - e, i);
            }
        }
    }
    // Return trips are found out of order, so they are sorted by playing time; the stable sort
    // keeps events at one time in list order.
    std::stable_sort(passed.begin(), passed.end(), [](const Passed& a, const Passed& b) { return a.at < b.at; });
    for (const auto& p : passed) out.push_back(p.index);
}

bool SendAnimationEvent(GameObject& object, const AnimationEvent& event) {
    // The receivers are listed first: a handler may add or remove components.
    std::vector<std::pair<Ref<Component>, const MethodRegistry::Invoker*>> receivers;
    for (const auto& c : object.components())
        if (const auto* invoker = MethodRegistry::Find(c.get(), event.function))
            receivers.push_back({c.get(), invoker});
    if (receivers.empty()) {
        Log::Warning("animation event '{}' on '{}' has no receiver (register the method with MethodRegistry)",
                     event.function, object.name());
        return false;
    }
    for (auto& [ref, invoker] : receivers) {
        // Null when an earlier handler destroyed this component.
        Component* c = ref.get();
        if (!c) continue;
        const auto* call = invoker;  // lambdas may not capture structured bindings before C++23
        Runtime::SafeCall(c, event.function.c_str(), [&] { (*call)(c, event.argument); });
    }
    // Means that a receiver was found, not that its handler succeeded.
    return true;
}

}  // namespace engine
