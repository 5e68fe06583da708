#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/method_registry.h"

namespace engine {

class GameObject;

// What a clip does when its playing time runs past its length.
enum class ClipWrapMode {
    Once,          // sample the last frame; an Animation component then stops and rewinds the clip
    Loop,          // start again from 0
    PingPong,      // run back and forth
    ClampForever,  // hold the last frame and keep playing
};

// Content names, case-insensitive: "Once" ("Default" and "Clamp" mean the same), "Loop",
// "PingPong", "ClampForever".
std::optional<ClipWrapMode> ClipWrapModeFromName(std::string_view name);

// One numeric curve of a clip and the property it drives: the object at `path` below the
// animated object ("" is the object itself, "Glow/Spark" a grandchild), the component type
// on it and the property with an optional channel: ("Glow", "SpriteRenderer", "color.a"),
// ("", "Transform", "localPosition.x"), ("", "GameObject", "active").
struct ClipCurve {
    std::string path;
    std::string type;
    std::string property;
    AnimationCurve curve;
};

// Keys that swap a whole asset (a sprite) at their times; each key holds until the next.
struct AssetKey {
    float time = 0.0f;
    std::string resourcePath;
    std::shared_ptr<void> asset;  // loaded with the clip
};

struct ClipAssetCurve {
    std::string path;
    std::string type;
    std::string property;
    std::type_index assetType = typeid(void);
    std::vector<AssetKey> keys;  // in time order

    // The key in force at a clip time (the first key before the first key's time); null when empty.
    const AssetKey* KeyAt(float time) const;
};

// A method called by name on every component of the animated object that registered it with
// MethodRegistry (the object's own components, like a message), when playback passes `time`.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    MethodArgument argument;
};

// Curves, asset keys and events over a length of time, shared by every animator, Animation
// component and timeline that plays it.
class AnimationClip {
public:
    std::string name;
    float length = 0.0f;  // seconds; 0 until set or recalculated
    ClipWrapMode wrapMode = ClipWrapMode::Once;
    std::vector<ClipCurve> curves;
    std::vector<ClipAssetCurve> assetCurves;

    AnimationClip();
    AnimationClip(const AnimationClip& other);
    AnimationClip& operator=(const AnimationClip& other);

    // Unique per clip object (copies get their own): the key animators bind clips by.
    uint64_t id() const { return id_; }

    void SetCurve(std::string path, std::string type, std::string property, AnimationCurve curve);
    // Keeps the events in time order (events at one time keep the order they were added in).
    void AddEvent(AnimationEvent event);
    const std::vector<AnimationEvent>& events() const { return events_; }
    // The last key or event time over every curve.
    void RecalculateLength();

    bool isLooping() const { return wrapMode == ClipWrapMode::Loop || wrapMode == ClipWrapMode::PingPong; }

    // The clip-local time for a playing time under a wrap mode.
    float LocalTime(double playingTime, ClipWrapMode mode) const;
    float LocalTime(double playingTime) const { return LocalTime(playingTime, wrapMode); }

    // Indices of the events playback passes moving from `from` to `to` (playing times, not
    // wrapped: a looping clip passes each event once per loop), in the order they are passed.
    // An event exactly at `from` counts only when `includeFrom` (the first step of a state).
    // A backward step passes nothing.
    void EventsPassed(double from, double to, bool includeFrom, ClipWrapMode mode, std::vector<int>& out) const;

private:
    uint64_t id_;
    std::vector<AnimationEvent> events_;
};

// Calls an event's method on every component of `object` that registered it, through
// Runtime::SafeCall. Returns false (and logs once per call) when no component has it.
bool SendAnimationEvent(GameObject& object, const AnimationEvent& event);

}  // namespace engine
