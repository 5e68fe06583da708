#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/timeline_clip_behaviour.h"
#include "engine/core/method_registry.h"
#include "engine/core/result.h"
#include "engine/serial/read_context.h"

namespace engine {

enum class TrackKind {
    Activation,  // the bound object is active while the playhead is inside a clip, inactive outside
    Animation,   // clips sample an AnimationClip onto the bound object and its children
    Signal,      // signals call methods on the bound object at their times
    Custom,      // clips run TimelineClipBehaviours
};

// What an activation track leaves its object as when the director stops.
enum class ActivationPostPlayback { Active, Inactive, Revert, LeaveAsIs };

struct TimelineClip {
    static constexpr double kDefaultDuration = 2.0;

    std::string displayName;
    double start = 0.0;
    double duration = kDefaultDuration;
    // Animation clips: the clip time at the timeline clip's start, and how fast it plays.
    double clipIn = 0.0;
    double timeScale = 1.0;
    std::shared_ptr<AnimationClip> animation;
    // Custom clips: makes the behaviour each director plays.
    TimelineClipBehaviours::Maker behaviour;

    double end() const { return start + duration; }
    // Inside [start, end], ends included, so the last frame of a timeline still reaches a clip
    // that ends with it.
    bool Contains(double time) const { return time >= start && time <= end(); }
};

// A signal fires once each time playback passes its time. It calls `method` (when given) on
// the track's bound object: on its components of type `component` (when given), else on every
// component that registered the method; then the director's signalEmitted runs.
struct SignalMarker {
    double time = 0.0;
    std::string name;
    std::string method;
    std::string component;
    MethodArgument argument;
};

struct TimelineTrack {
    TrackKind kind = TrackKind::Custom;
    std::string name;
    // The bound object: a path below the director's object ("" is that object); a leading "/"
    // starts from the scene's root objects. PlayableDirector::SetGenericBinding overrides it.
    std::string binding;
    bool muted = false;
    ActivationPostPlayback postPlayback = ActivationPostPlayback::LeaveAsIs;
    std::vector<TimelineClip> clips;  // by start time
    std::vector<SignalMarker> signals;

    // Keeps the clips in start order.
    TimelineClip& AddClip(TimelineClip clip);
    SignalMarker& AddSignal(SignalMarker signal);
};

class TimelineAsset {
public:
    std::string name;
    // 0: the end of the last clip or signal.
    double fixedDuration = 0.0;
    std::vector<TimelineTrack> tracks;

    double duration() const;
    TimelineTrack& AddTrack(TrackKind kind, std::string trackName = {}, std::string binding = {});
};

// A timeline in content reads
//
//   {"type": "Timeline", "name": "Intro", "duration": 3,        duration optional
//    "tracks": [
//      {"type": "Activation", "binding": "Glow", "postPlayback": "LeaveAsIs",
//       "clips": [{"start": 0, "duration": 1.5}]},
//      {"type": "Animation", "binding": "",
//       "clips": [{"start": 0, "clip": "Anim/pop" | {inline clip}, "clipIn": 0, "speed": 1}]},
//      {"type": "Signal", "binding": "",
//       "signals": [{"time": 1, "name": "boom", "method": "Explode", "component": "Bomb", "argument": 2}]},
//      {"type": "Custom", "binding": "Camera",
//       "clips": [{"start": 0.5, "duration": 1, "behaviour": "CameraShake", "fields": {"strength": 2}}]}]}
//
// Every track takes "name", "binding" and "muted"; every clip "name", "start" and "duration".
// A clip's duration defaults to 2 s, an animation clip's to its clip's length. postPlayback is
// Active, Inactive, Revert or LeaveAsIs (default). Custom behaviours must be registered with
// TimelineClipBehaviours before the timeline is read; animation clips load through `resolve`.
Result<std::shared_ptr<TimelineAsset>> TimelineAssetFromJson(const nlohmann::json& json, std::string_view file = {},
                                                             std::string_view path = {},
                                                             const ReadContext::AssetResolver& resolve = {});

}  // namespace engine
