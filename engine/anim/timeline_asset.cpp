/*
 * Turns timeline JSON into a TimelineAsset and provides the operations that keep its clips and
 * signals in time order and work out its length. Reading runs from the asset to its tracks and
 * then to each track's clips or signals, with every level extending the location string used in
 * error messages. The first error ends the whole read, so a caller gets either a complete timeline
 * or an error. Content and code that builds timelines by hand share the same sorted inserts.
 */
#include "engine/anim/timeline_asset.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/anim_json.h"

namespace engine {
namespace {

using nlohmann::json;

// Matches exactly, including case. An unknown name gives nullopt, which ReadTrack turns into an
// error at the track's type.
std::optional<TrackKind> TrackKindFromName(std::string_view name) {
    if (name == "Activation") return TrackKind::Activation;
    if (name == "Animation") return TrackKind::Animation;
    if (name == "Signal") return TrackKind::Signal;
    if (name == "Custom") return TrackKind::Custom;
    return std::nullopt;
}

std::optional<ActivationPostPlayback> PostPlaybackFromName(std::string_view name) {
    if (name == "Active") return ActivationPostPlayback::Active;
    if (name == "Inactive") return ActivationPostPlayback::Inactive;
    if (name == "Revert") return ActivationPostPlayback::Revert;
    if (name == "LeaveAsIs") return ActivationPostPlayback::LeaveAsIs;
    return std::nullopt;
}

// Needs track.kind to be set already, since it decides which keys and fields are read. The clip
// joins the track only after every field has been read, so a failed clip leaves the track as it
// was.
Status ReadClip(const detail::AnimJson& in, const json& entry, const std::string& where, TimelineTrack& track) {
    switch (track.kind) {
        case TrackKind::Activation:
            if (Status s = in.Keys(entry, where, {"name", "start", "duration"}, "an activation clip"); !s) return s;
            break;
        case TrackKind::Animation:
            if (Status s = in.Keys(entry, where, {"name", "start", "duration", "clip", "clipIn", "speed"},
                                   "an animation clip entry");
                !s)
                return s;
            break;
        case TrackKind::Custom:
            if (Status s = in.Keys(entry, where, {"name", "start", "duration", "behaviour", "fields"}, "a custom clip");
                !s)
                return s;
            break;
        // ReadTrack sends signal tracks to ReadSignals, so this case only completes the switch.
        case TrackKind::Signal:
            break;
    }
    TimelineClip clip;
    auto name = in.String(entry, where, "name", "");
    if (!name) return name.error();
    clip.displayName = name.value();
    auto start = in.Float(entry, where, "start", 0.0f);
    if (!start) return start.error();
    if (start.value() < 0) return in.Fail(where + "/start", "must not be negative");
    clip.start = start.value();

    // Used when the entry gives no duration. An animation clip replaces it with its own length: a
    // 1.2 s clip lasts 1.2 s, while one of length 0 keeps the 2 s default. Neither clipIn nor
    // speed changes this, so a 3 s clip at speed 2 still gets 3 s.
    double fallback = TimelineClip::kDefaultDuration;
    if (track.kind == TrackKind::Animation) {
        auto it = entry.find("clip");
        if (it == entry.end()) return in.Fail(where + "/clip", "is missing");
        auto loaded = in.Clip(*it, where + "/clip");
        if (!loaded) return loaded.error();
        clip.animation = loaded.value();
        if (clip.animation->length > 0) fallback = clip.animation->length;
        auto clipIn = in.Float(entry, where, "clipIn", 0.0f);
        if (!clipIn) return clipIn.error();
        clip.clipIn = clipIn.value();
        auto speed = in.Float(entry, where, "speed", 1.0f);
        if (!speed) return speed.error();
        clip.timeScale = speed.value();
    }
    if (track.kind == TrackKind::Custom) {
        auto type = in.RequiredString(entry, where, "behaviour");
        if (!type) return type.error();
        auto f = entry.find("fields");
        // The maker is obtained while reading, so a failure here fails the timeline's load and not
        // its playback. An entry without fields passes a null JSON value.
        auto maker =
            TimelineClipBehaviours::MakerFor(type.value(), f == entry.end() ? json() : *f, in.file(), in.Path(where));
        if (!maker) return maker.error();
        clip.behaviour = std::move(maker.value());
    }
    auto duration = in.Float(entry, where, "duration", static_cast<float>(fallback));
    if (!duration) return duration.error();
    // Zero is accepted. Because Contains includes both ends, a clip with start 1 and duration 0
    // covers exactly time 1.
    if (duration.value() < 0) return in.Fail(where + "/duration", "must not be negative");
    clip.duration = duration.value();
    track.AddClip(std::move(clip));
    return Ok{};
}

Status ReadSignals(const detail::AnimJson& in, const json& entry, const std::string& where, TimelineTrack& track) {
    auto list = in.Array(entry, where, "signals");
    if (!list) return list.error();
    for (size_t i = 0; i < list.value()->size(); ++i) {
        const json& item = (*list.value())[i];
        // With where as "/tracks/2", the first signal is located at "/tracks/2/signals/0".
        const std::string sw = fmt::format("{}/signals/{}", where, i);
        if (Status s = in.Keys(item, sw, {"time", "name", "method", "component", "argument"}, "a signal"); !s) return s;
        SignalMarker signal;
        auto time = in.Float(item, sw, "time", 0.0f);
        if (!time) return time.error();
        if (time.value() < 0) return in.Fail(sw + "/time", "must not be negative");
        signal.time = time.value();
        auto name = in.String(item, sw, "name", "");
        if (!name) return name.error();
        signal.name = name.value();
        auto method = in.String(item, sw, "method", "");
        if (!method) return method.error();
        signal.method = method.value();
        auto component = in.String(item, sw, "component", "");
        if (!component) return component.error();
        signal.component = component.value();
        // A name alone is enough for signalEmitted listeners, and a method alone is enough for a
        // call on the bound object. A component or argument without either would have nothing to
        // act on.
        if (signal.name.empty() && signal.method.empty())
            return in.Fail(sw, "a signal needs a \"name\" or a \"method\"");
        auto argument = in.Argument(item, sw, "argument");
        if (!argument) return argument.error();
        signal.argument = argument.value();
        track.AddSignal(std::move(signal));
    }
    return Ok{};
}

// The type is read before anything else because the accepted keys depend on it: signals belong to
// signal tracks, clips to the other kinds, and postPlayback to activation tracks only.
Status ReadTrack(const detail::AnimJson& in, const json& entry, const std::string& where, TimelineAsset& timeline) {
    if (!entry.is_object()) return in.Fail(where, "a track must be an object");
    auto typeName = in.RequiredString(entry, where, "type");
    if (!typeName) return typeName.error();
    auto kind = TrackKindFromName(typeName.value());
    if (!kind) return in.Fail(where + "/type", "a track type is Activation, Animation, Signal or Custom");
    if (*kind == TrackKind::Signal) {
        if (Status s = in.Keys(entry, where, {"type", "name", "binding", "muted", "signals"}, "a signal track"); !s)
            return s;
    } else if (*kind == TrackKind::Activation) {
        if (Status s = in.Keys(entry, where, {"type", "name", "binding", "muted", "clips", "postPlayback"},
                               "an activation track");
            !s)
            return s;
    } else {
        if (Status s = in.Keys(entry, where, {"type", "name", "binding", "muted", "clips"}, "a track"); !s) return s;
    }
    TimelineTrack track;
    track.kind = *kind;
    auto name = in.String(entry, where, "name", "");
    if (!name) return name.error();
    track.name = name.value();
    auto binding = in.String(entry, where, "binding", "");
    if (!binding) return binding.error();
    track.binding = binding.value();
    auto muted = in.Bool(entry, where, "muted", false);
    if (!muted) return muted.error();
    track.muted = muted.value();
    if (track.kind == TrackKind::Activation) {
        // A missing value reads as LeaveAsIs, the same default a track built in code has.
        auto post = in.String(entry, where, "postPlayback", "LeaveAsIs");
        if (!post) return post.error();
        auto mode = PostPlaybackFromName(post.value());
        if (!mode) return in.Fail(where + "/postPlayback", "is Active, Inactive, Revert or LeaveAsIs");
        track.postPlayback = *mode;
    }
    if (track.kind == TrackKind::Signal) {
        if (Status s = ReadSignals(in, entry, where, track); !s) return s;
    } else {
        auto clips = in.Array(entry, where, "clips");
        if (!clips) return clips.error();
        for (size_t i = 0; i < clips.value()->size(); ++i)
            if (Status s = ReadClip(in, (*clips.value())[i], fmt::format("{}/clips/{}", where, i), track); !s) return s;
    }
    // Appending in file order keeps a track's index equal to its position in the JSON array, and a
    // track that failed to read is never added.
    timeline.tracks.push_back(std::move(track));
    return Ok{};
}

}  // namespace

// Relies on the clips being sorted already. upper_bound places a new clip after those with the
// same start, so ties keep the order they were added in: with starts 0, 1, 1, another 1 goes last
// and 0.5 goes to index 1. The returned reference lasts only until the vector next changes, and
// changing start through it does not sort the clip again.
TimelineClip& TimelineTrack::AddClip(TimelineClip clip) {
    auto at = std::upper_bound(clips.begin(), clips.end(), clip.start,
                               [](double t, const TimelineClip& c) { return t < c.start; });
    return *clips.insert(at, std::move(clip));
}

// Works like AddClip, by time: signals that share a time stay in the order they were added.
SignalMarker& TimelineTrack::AddSignal(SignalMarker signal) {
    auto at = std::upper_bound(signals.begin(), signals.end(), signal.time,
                               [](double t, const SignalMarker& s) { return t < s.time; });
    return *signals.insert(at, std::move(signal));
}

// A positive fixedDuration wins even when content runs past it: 3 with a clip ending at 5 gives 3.
// Otherwise the latest end counts, so a clip from 0.5 lasting 1 and a signal at 2 give 2. Muted
// tracks count too, and an empty timeline gives 0. The result is worked out on every call, so
// edits to the tracks show up at once.
double TimelineAsset::duration() const {
    if (fixedDuration > 0) return fixedDuration;
    double end = 0.0;
    for (const auto& track : tracks) {
        for (const auto& clip : track.clips) end = std::max(end, clip.end());
        for (const auto& signal : track.signals) end = std::max(end, signal.time);
    }
    return end;
}

TimelineTrack& TimelineAsset::AddTrack(TrackKind kind, std::string trackName, std::string binding) {
    TimelineTrack track;
    track.kind = kind;
    track.name = std::move(trackName);
    track.binding = std::move(binding);
    tracks.push_back(std::move(track));
    // The reference points into the tracks vector, so adding another track may invalidate it.
    // Finish filling one track before adding the next, or look it up again by index.
    return tracks.back();
}

Result<std::shared_ptr<TimelineAsset>> TimelineAssetFromJson(const json& j, std::string_view file,
                                                             std::string_view path,
                                                             const ReadContext::AssetResolver& resolve) {
    const detail::AnimJson in(file, path, resolve);
    if (Status s = in.Keys(j, "", {"type", "name", "duration", "tracks"}, "a timeline"); !s) return s.error();
    // The type may be left out, as it then reads as "Timeline". Any other value, or one that can't
    // be read as a string, gives this same message.
    if (auto type = in.String(j, "", "type", "Timeline"); !type || type.value() != "Timeline")
        return in.Fail("/type", "a timeline file has \"type\": \"Timeline\"");
    auto timeline = std::make_shared<TimelineAsset>();
    auto name = in.String(j, "", "name", "");
    if (!name) return name.error();
    timeline->name = name.value();
    auto duration = in.Float(j, "", "duration", 0.0f);
    if (!duration) return duration.error();
    if (duration.value() < 0) return in.Fail("/duration", "must not be negative");
    // A duration of 0 has the same effect as leaving it out: duration() then derives the length
    // from the content.
    timeline->fixedDuration = duration.value();
    auto tracks = in.Array(j, "", "tracks");
    if (!tracks) return tracks.error();
    for (size_t i = 0; i < tracks.value()->size(); ++i)
        if (Status s = ReadTrack(in, (*tracks.value())[i], fmt::format("/tracks/{}", i), *timeline); !s)
            return s.error();
    return timeline;
}

}  // namespace engine
