#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/result.h"
#include "engine/serial/field_io.h"
#include "engine/serial/make_from_fields.h"

namespace engine {

class GameObject;
class PlayableDirector;
struct TimelineClip;

// What a custom clip's behaviour is told about the frame it is processed in.
struct TimelineFrame {
    PlayableDirector& director;
    GameObject* binding;  // the track's bound object; may be null
    const TimelineClip& clip;
    double time;  // the director's time
};

// The code behind a custom timeline clip. Each director makes its own copy when it starts
// playing the timeline.
// - OnPlay: the playhead entered the clip during playback (or the director resumed inside
//   it). Not when the time was set or evaluated, nor when a loop wrapped into it.
// - ProcessFrame: every evaluation while the playhead is inside the clip, playing or evaluated,
//   with the time through the clip from 0 to 1.
// - OnPause: the playhead left the clip, or the director paused or stopped inside it.
class TimelineClipBehaviour {
public:
    virtual ~TimelineClipBehaviour() = default;
    virtual void OnPlay(const TimelineFrame& /*frame*/) {}
    virtual void ProcessFrame(const TimelineFrame& /*frame*/, float /*normalizedTime*/) {}
    virtual void OnPause(const TimelineFrame& /*frame*/) {}
};

// The behaviour types timeline content may name for custom clips. A reflected type gets the
// clip's "fields" read into each copy.
class TimelineClipBehaviours {
public:
    using Maker = std::function<std::unique_ptr<TimelineClipBehaviour>()>;
    using Factory =
        std::function<Result<std::unique_ptr<TimelineClipBehaviour>>(const nlohmann::json& fields, ReadContext& ctx)>;

    template <typename T>
    static void Register(std::string_view name) {
        Add(name, &MakeFromFields<TimelineClipBehaviour, T>);
    }

    static bool Has(std::string_view name);
    // A maker for clips of the type registered as `name` with these fields; the fields are
    // checked now, so a bad one fails the load and not the first play.
    static Result<Maker> MakerFor(std::string_view name, const nlohmann::json& fields, std::string_view file = {},
                                  std::string_view path = {});

private:
    static void Add(std::string_view name, Factory factory);
};

}  // namespace engine
