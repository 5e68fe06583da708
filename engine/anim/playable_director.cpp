/*
 * Plays a timeline on a game object: Advance moves the time, EvaluateTracks brings the tracks to
 * it, and FireSignals then emits the markers that were passed. What one director needs at run time
 * (bindings, mixers, behaviour instances) sits in a graph that EnsureGraph builds from the shared
 * asset and DestroyGraph drops. Behaviours, signals, activation and events can call back into the
 * director at almost any point. Control calls therefore bump serial_, and the loops compare it
 * through Unchanged after a callback and give up when it moved.
 */
#include "engine/anim/playable_director.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// A long frame over a timeline shorter than the frame: each pass still fires its signals, up
// to this many.
constexpr int kMaxPassesPerStep = 64;

float Normalised(const TimelineClip& clip, double time) {
    // A clip without a positive duration counts as finished, which also avoids dividing by zero.
    // Otherwise start 2, duration 4 and time 3 give 0.25.
    if (!(clip.duration > 0)) return 1.0f;
    return static_cast<float>(std::clamp((time - clip.start) / clip.duration, 0.0, 1.0));
}

}  // namespace

// Marks the director as running timeline code (clip behaviours, signals, setters driven by its
// tracks). A graph dropped meanwhile (a behaviour stopping the director) is kept until that
// code has returned, since it owns the very behaviour that may still be running.
struct PlayableDirector::Busy {
    explicit Busy(PlayableDirector& d) : director(d) { ++director.busy_; }
    ~Busy() {
        // Scopes nest when a callback reaches the director again, so the old graphs are released
        // only when the outermost one ends.
        if (--director.busy_ == 0) director.graveyard_.clear();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    PlayableDirector& director;
};

PlayableDirector::~PlayableDirector() { AnimationSystem::Get().Remove(this); }

void PlayableDirector::EngineEnable() {
    AnimationSystem::Get().Add(this);
    // This happens at each EngineEnable. As EngineDisable stops the director, a timeline that was
    // running starts over from its initial time and does not resume.
    if (playOnAwake && playableAsset) Play();
}

void PlayableDirector::EngineDisable() {
    AnimationSystem::Get().Remove(this);
    Stop();
}

// --- the graph: per-director state of the timeline -------------------------------------------

GameObject* PlayableDirector::ResolveBinding(const TimelineTrack& track) const {
    // An empty binding means the director's own object, "/Boss/Arm" is looked up as "Boss/Arm"
    // through the runtime, and anything else is a path below this transform.
    if (track.binding.empty()) return gameObject();
    if (track.binding.front() == '/') return Runtime::Get().Find(std::string_view(track.binding).substr(1));
    Transform* t = transform()->Find(track.binding);
    return t ? t->gameObject() : nullptr;
}

GameObject* PlayableDirector::BindingOf(int track) const {
    // A negative index turns into a huge size_t and fails the range test, so it yields null, as
    // does any index once the graph is gone.
    return static_cast<size_t>(track) < tracks_.size() ? tracks_[static_cast<size_t>(track)].binding.get() : nullptr;
}

void PlayableDirector::EnsureGraph() {
    // Assigning another playableAsset is noticed here. The old graph then goes without its
    // post-playback actions.
    if (graphBuilt_ && graphAsset_ == playableAsset) return;
    if (graphBuilt_) DestroyGraph(false);
    graphAsset_ = playableAsset;
    tracks_.clear();
    if (!graphAsset_) return;
    graphBuilt_ = true;
    tracks_.resize(graphAsset_->tracks.size());
    for (size_t i = 0; i < graphAsset_->tracks.size(); ++i) {
        const TimelineTrack& track = graphAsset_->tracks[i];
        TrackState& state = tracks_[i];
        GameObject* bound = nullptr;
        // The set flag, not the object, decides: an override with a null object still replaces the
        // binding written in the asset.
        if (i < overrides_.size() && overrides_[i].set)
            bound = overrides_[i].object.get();
        else
            bound = ResolveBinding(track);
        // Signal tracks may stay unbound because EmitSignal falls back to the director's own
        // object.
        if (!bound && track.kind != TrackKind::Signal)
            Log::Warning("timeline '{}' on '{}': track {} is bound to nothing (binding \"{}\")", graphAsset_->name,
                         gameObject()->name(), i, track.binding);
        state.binding.Reset(bound);
        // Read before the first evaluation can switch the object, since Revert restores this
        // value.
        state.initiallyActive = bound && bound->activeSelf();
        state.clips.resize(track.clips.size());
        // The asset is shared, so its clips carry factories and each graph makes its own behaviour
        // instances.
        if (track.kind == TrackKind::Custom)
            for (size_t c = 0; c < track.clips.size(); ++c)
                if (track.clips[c].behaviour) state.clips[c].behaviour = track.clips[c].behaviour();
        if (track.kind == TrackKind::Animation) {
            state.mixer = std::make_unique<ClipMixer>();
            state.mixer->SetRoot(bound);
        }
    }
}

void PlayableDirector::DestroyGraph(bool applyPostPlayback) {
    if (!graphBuilt_) return;
    // Cleared before anything can call back, so a nested DestroyGraph returns at once.
    graphBuilt_ = false;
    // Moved out first: a post-playback SetActive may reach this director again.
    std::vector<TrackState> tracks = std::move(tracks_);
    std::shared_ptr<TimelineAsset> asset = std::move(graphAsset_);
    tracks_.clear();
    struct Keep {
        PlayableDirector& d;
        std::vector<TrackState>& tracks;
        // Runs on every way out of DestroyGraph. The local Busy below is destroyed first, so the
        // count is above zero here only if outer timeline code is still running; its behaviours
        // then move to the graveyard and do not die with the local vector.
        ~Keep() {
            if (d.busy_ > 0)
                for (auto& t : tracks) d.graveyard_.push_back(std::move(t));
        }
    } keep{*this, tracks};
    if (!applyPostPlayback || !asset) return;
    Busy busy(*this);
    for (size_t i = 0; i < tracks.size() && i < asset->tracks.size(); ++i) {
        const TimelineTrack& track = asset->tracks[i];
        GameObject* object = tracks[i].binding.get();
        // A muted track never drove its object during playback, so it leaves it alone afterwards
        // too.
        if (track.kind != TrackKind::Activation || track.muted || !object) continue;
        switch (track.postPlayback) {
            case ActivationPostPlayback::Active:
                object->SetActive(true);
                break;
            case ActivationPostPlayback::Inactive:
                object->SetActive(false);
                break;
            case ActivationPostPlayback::Revert:
                object->SetActive(tracks[i].initiallyActive);
                break;
            case ActivationPostPlayback::LeaveAsIs:
                break;
        }
    }
}

void PlayableDirector::SetGenericBinding(int trackIndex, GameObject* object) {
    if (trackIndex < 0) return;
    // The index may lie past the current tracks or come before any graph exists; the override is
    // kept and read when a graph is built.
    if (overrides_.size() <= static_cast<size_t>(trackIndex)) overrides_.resize(static_cast<size_t>(trackIndex) + 1);
    overrides_[static_cast<size_t>(trackIndex)] = Override{true, Ref<GameObject>(object)};
    // A graph already built is updated as well, so the new object is driven from the next
    // evaluation on.
    if (graphBuilt_ && static_cast<size_t>(trackIndex) < tracks_.size()) {
        TrackState& state = tracks_[static_cast<size_t>(trackIndex)];
        state.binding.Reset(object);
        if (state.mixer) state.mixer->SetRoot(object);
    }
}

// Looks at the override first, then the built graph, and without a graph resolves the asset's
// binding on the spot. It builds nothing itself.
GameObject* PlayableDirector::GetGenericBinding(int trackIndex) {
    if (trackIndex < 0) return nullptr;
    if (static_cast<size_t>(trackIndex) < overrides_.size() && overrides_[static_cast<size_t>(trackIndex)].set)
        return overrides_[static_cast<size_t>(trackIndex)].object.get();
    if (graphBuilt_) return BindingOf(trackIndex);
    if (playableAsset && static_cast<size_t>(trackIndex) < playableAsset->tracks.size())
        return ResolveBinding(playableAsset->tracks[static_cast<size_t>(trackIndex)]);
    return nullptr;
}

// --- control ----------------------------------------------------------------------------------

void PlayableDirector::Play(std::shared_ptr<TimelineAsset> asset) {
    // Stop runs while playableAsset is still the old one. Passing the current asset again skips
    // this, so a playing timeline carries on and a paused one resumes.
    if (asset != playableAsset) {
        Stop();
        playableAsset = std::move(asset);
    }
    Play();
}

void PlayableDirector::Play() {
    if (!playableAsset) {
        Log::Warning("PlayableDirector.Play on '{}': no timeline to play", gameObject()->name());
        return;
    }
    if (state_ == PlayState::Playing) return;
    if (state_ == PlayState::Paused) {
        Resume();
        return;
    }
    EnsureGraph();
    const double end = duration();
    // A fresh director starts at the initial time, and so does one whose last play ended on
    // the last frame.
    if (!timeSet_ || (end > 0 && time_ >= end)) time_ = initialTime;
    // SetTime sets this flag as well, which is how a time chosen before Play survives it, unless
    // it lies at or past the end.
    timeSet_ = true;
    state_ = PlayState::Playing;
    // Steps cover the time after their start up to their end, so a marker exactly at the starting
    // time would be missed without this.
    includeStart_ = true;
    ++serial_;
    played.Invoke(*this);
}

void PlayableDirector::Resume() {
    if (state_ != PlayState::Paused) return;
    state_ = PlayState::Playing;
    // includeStart_ is left as it is, so a marker at the pause time that has already fired does
    // not fire again.
    ++serial_;
    PlayInsideClips();
    played.Invoke(*this);
}

void PlayableDirector::Pause() {
    if (state_ != PlayState::Playing) return;
    state_ = PlayState::Paused;
    // Makes an evaluation or signal loop that is under way stop at its next check, for instance
    // when a behaviour pauses its own director.
    ++serial_;
    PauseInsideClips();
    paused.Invoke(*this);
}

void PlayableDirector::Stop() {
    const bool wasRunning = state_ != PlayState::Stopped;
    // Evaluate can build a graph without playing. Stop still takes that graph down, but then
    // raises no stopped event.
    if (!wasRunning && !graphBuilt_) return;
    ++serial_;
    state_ = PlayState::Stopped;
    // An OnPause below may destroy this director; the handle shows it before members are touched
    // again.
    Ref<PlayableDirector> self(this);
    PauseInsideClips();
    if (!self) return;
    DestroyGraph(true);
    // Rewinds, unlike EndReached, and clearing timeSet_ makes the next Play read initialTime
    // afresh.
    time_ = initialTime;
    timeSet_ = false;
    if (wasRunning && self) stopped.Invoke(*this);
}

void PlayableDirector::EndReached() {
    // Hold: the last frame stays as it is; the graph goes so the next Play starts afresh.
    ++serial_;
    state_ = PlayState::Stopped;
    Ref<PlayableDirector> self(this);
    PauseInsideClips();
    if (!self) return;
    // No post-playback actions, so activated objects stay as the last frame left them. time_ also
    // stays at the end, which Play recognises and starts over from the initial time.
    DestroyGraph(false);
    stopped.Invoke(*this);
}

void PlayableDirector::SetTime(double time) {
    Busy busy(*this);
    // NaN, infinite and negative times all become 0. There is no upper limit, so a time past the
    // end is kept.
    time_ = std::isfinite(time) ? std::max(0.0, time) : 0.0;
    timeSet_ = true;
    // Stops an Advance that is in progress when a callback jumps, so its remaining loop passes do
    // not overwrite the new time.
    ++serial_;
    // A marker exactly at the landing time does not fire in the next step of a playing director.
    includeStart_ = false;
    if (!graphBuilt_ || !graphAsset_) return;
    Ref<PlayableDirector> self(this);
    for (size_t t = 0; t < tracks_.size() && t < graphAsset_->tracks.size(); ++t) {
        const TimelineTrack& track = graphAsset_->tracks[t];
        if (track.kind != TrackKind::Custom) continue;
        // The bounds are tested again on each round because an OnPause may have replaced the
        // graph. Objects are not evaluated here; the new time shows at the next Advance or
        // Evaluate.
        for (size_t c = 0; c < track.clips.size() && t < tracks_.size() && c < tracks_[t].clips.size(); ++c) {
            ClipState& clip = tracks_[t].clips[c];
            const bool inside = track.clips[c].Contains(time_);
            if (clip.inside && !inside) {
                clip.inside = false;
                if (clip.behaviour)
                    Runtime::SafeCall(this, "OnPause", [&] {
                        clip.behaviour->OnPause({*this, BindingOf(static_cast<int>(t)), track.clips[c], time_});
                    });
                if (!self || !graphBuilt_) return;
            } else if (inside) {
                clip.inside = true;  // landed in by a jump: no OnPlay
            }
        }
    }
}

void PlayableDirector::Evaluate() {
    if (!playableAsset) return;
    EnsureGraph();
    // Without playback newly entered clips get ProcessFrame but no OnPlay, and as Span is bypassed
    // no signals fire. The time stays where it is.
    EvaluateTracks(time_, false, false);
}

bool PlayableDirector::PauseInsideClips() {
    Busy busy(*this);
    if (!graphBuilt_ || !graphAsset_) return true;
    Ref<PlayableDirector> self(this);
    const std::shared_ptr<TimelineAsset> asset = graphAsset_;
    for (size_t t = 0; t < tracks_.size() && t < asset->tracks.size(); ++t)
        for (size_t c = 0; c < tracks_[t].clips.size(); ++c) {
            ClipState& clip = tracks_[t].clips[c];
            if (!clip.inside) continue;
            // Cleared before the call, so a behaviour that stops or pauses the director from
            // OnPause is not told twice.
            clip.inside = false;
            if (clip.behaviour)
                Runtime::SafeCall(this, "OnPause", [&] {
                    clip.behaviour->OnPause({*this, BindingOf(static_cast<int>(t)), asset->tracks[t].clips[c], time_});
                });
            if (!self) return false;
            // The test is on the graph and not on serial_: a control call from one OnPause does
            // not keep the other clips from being paused as long as the same graph stands.
            if (!graphBuilt_ || graphAsset_ != asset) return false;
        }
    return true;
}

void PlayableDirector::PlayInsideClips() {
    Busy busy(*this);
    if (!graphBuilt_ || !graphAsset_) return;
    Ref<PlayableDirector> self(this);
    const uint64_t serial = serial_;
    const std::shared_ptr<TimelineAsset> asset = graphAsset_;
    for (size_t t = 0; t < tracks_.size() && t < asset->tracks.size(); ++t) {
        const TimelineTrack& track = asset->tracks[t];
        if (track.kind != TrackKind::Custom || track.muted) continue;
        for (size_t c = 0; c < track.clips.size() && c < tracks_[t].clips.size(); ++c) {
            if (!track.clips[c].Contains(time_)) continue;
            ClipState& clip = tracks_[t].clips[c];
            clip.inside = true;
            if (clip.behaviour)
                Runtime::SafeCall(this, "OnPlay", [&] {
                    clip.behaviour->OnPlay({*this, BindingOf(static_cast<int>(t)), track.clips[c], time_});
                });
            // Here any control call ends the loop: if an OnPlay pauses the director, the remaining
            // clips must not start.
            if (!Unchanged(self, serial)) return;
        }
    }
}

// --- playback ---------------------------------------------------------------------------------

void PlayableDirector::Advance(float deltaTime) {
    if (state_ != PlayState::Playing || !playableAsset) return;
    EnsureGraph();
    const double end = duration();
    const double from = time_;
    // A negative delta counts as 0, so playback does not run backwards.
    const double to = time_ + std::max(0.0f, deltaTime);
    // Taken and cleared before any callback runs; clearing it later would wipe the value a Play
    // called from a callback had just set.
    const bool includeFrom = includeStart_;
    includeStart_ = false;

    if (to < end) {
        Span(from, to, includeFrom, false);
        return;
    }
    // The end is reached: every signal up to it fires first.
    if (!Span(from, end, includeFrom, false)) return;
    switch (extrapolationMode) {
        case DirectorWrapMode::Hold:
            EndReached();
            return;
        case DirectorWrapMode::None:
            Stop();
            return;
        case DirectorWrapMode::Loop:
            break;
    }
    if (!(end > 0)) return;  // an empty timeline loops in place
    // With an end of 2, going from 1.5 by 5 leaves 4.5 past the end: two whole passes reduce it to
    // 0.5, and the final span runs from 0 to 0.5.
    double rest = to - end;
    for (int pass = 0; rest >= end && pass < kMaxPassesPerStep; ++pass) {
        if (!Span(0.0, end, true, true)) return;
        rest -= end;
    }
    // The limit matters when the pass count ran out with more than a whole timeline left. A rest
    // of 0 still evaluates time 0 and fires the markers there.
    Span(0.0, std::min(rest, end), true, true);
}

bool PlayableDirector::Span(double from, double to, bool includeFrom, bool wrapped) {
    // Stored before any callback, so behaviours and receivers read the new time. Tracks come
    // before signals, so a receiver sees the objects as they are at the end of the step.
    time_ = to;
    if (!EvaluateTracks(to, true, wrapped)) return false;
    return FireSignals(from, to, includeFrom);
}

bool PlayableDirector::EvaluateTracks(double time, bool playback, bool wrapped) {
    Busy busy(*this);
    if (!graphBuilt_ || !graphAsset_) return true;
    Ref<PlayableDirector> self(this);
    const uint64_t serial = serial_;
    const std::shared_ptr<TimelineAsset> asset = graphAsset_;  // a callback may swap the timeline
    for (size_t t = 0; t < asset->tracks.size(); ++t) {
        // Checked before every track because activation and animated setters on the one before may
        // have run callbacks that changed the director.
        if (!Unchanged(self, serial) || t >= tracks_.size()) return false;
        const TimelineTrack& track = asset->tracks[t];
        if (track.muted) continue;
        TrackState& state = tracks_[t];
        GameObject* bound = state.binding.get();
        switch (track.kind) {
            case TrackKind::Activation: {
                if (!bound) break;
                // One clip covering the time is enough to keep the object active; in the gaps
                // between clips it is switched off.
                const bool inside = std::any_of(track.clips.begin(), track.clips.end(),
                                                [&](const TimelineClip& c) { return c.Contains(time); });
                bound->SetActive(inside);
                break;
            }
            case TrackKind::Animation: {
                if (!bound || !state.mixer) break;
                state.mixer->Begin();
                // The source time is clipIn plus the scaled time since the start: clipIn 0.5,
                // start 2 and scale 2 at time 3 give 2.5. All weights are 1, so overlapping clips
                // that animate one property are averaged evenly. If no clip covers the time,
                // nothing is written and the object keeps its last values.
                for (const TimelineClip& c : track.clips)
                    if (c.animation && c.Contains(time))
                        state.mixer->Add(*c.animation,
                                         c.animation->LocalTime(c.clipIn + (time - c.start) * c.timeScale), 1.0f);
                state.mixer->Apply();
                break;
            }
            case TrackKind::Custom: {
                // Leaving clips first, so a clip that ends where the next begins pauses before that one plays.
                for (size_t c = 0; c < track.clips.size() && c < state.clips.size(); ++c) {
                    ClipState& clip = state.clips[c];
                    if (!clip.inside || track.clips[c].Contains(time)) continue;
                    clip.inside = false;
                    if (clip.behaviour)
                        Runtime::SafeCall(this, "OnPause", [&] {
                            clip.behaviour->OnPause({*this, bound, track.clips[c], time});
                        });
                    if (!Unchanged(self, serial)) return false;
                }
                for (size_t c = 0; c < track.clips.size() && c < state.clips.size(); ++c) {
                    const TimelineClip& authored = track.clips[c];
                    if (!authored.Contains(time)) continue;
                    ClipState& clip = state.clips[c];
                    const bool entering = !clip.inside;
                    // Also recorded for clips without a behaviour, and for entries that send no
                    // OnPlay: those made by Evaluate or in a pass after a loop.
                    clip.inside = true;
                    if (!clip.behaviour) continue;
                    const TimelineFrame frame{*this, bound, authored, time};
                    if (entering && playback && !wrapped)
                        Runtime::SafeCall(this, "OnPlay", [&] { clip.behaviour->OnPlay(frame); });
                    if (!Unchanged(self, serial)) return false;
                    // Runs in the same step as OnPlay, so a clip shows its first frame at once.
                    Runtime::SafeCall(this, "ProcessFrame",
                                      [&] { clip.behaviour->ProcessFrame(frame, Normalised(authored, time)); });
                    if (!Unchanged(self, serial)) return false;
                }
                break;
            }
            case TrackKind::Signal:
                // Markers belong to an interval and not to one moment, so FireSignals handles
                // them.
                break;
        }
    }
    return Unchanged(self, serial);
}

bool PlayableDirector::FireSignals(double from, double to, bool includeFrom) {
    Busy busy(*this);
    if (!graphAsset_) return true;
    struct Due {
        double time;
        int track;
        size_t index;
    };
    std::vector<Due> due;
    const std::shared_ptr<TimelineAsset> asset = graphAsset_;
    for (size_t t = 0; t < asset->tracks.size(); ++t) {
        const TimelineTrack& track = asset->tracks[t];
        if (track.kind != TrackKind::Signal || track.muted) continue;
        for (size_t s = 0; s < track.signals.size(); ++s) {
            const double at = track.signals[s].time;
            // The start is excluded unless asked for: steps 0 to 1 and 1 to 2 fire a marker at 1
            // once, in the first.
            if ((at > from && at <= to) || (includeFrom && at == from)) due.push_back({at, static_cast<int>(t), s});
        }
    }
    if (due.empty()) return true;
    // Markers from all tracks fire in time order; the stable sort lets those at the same time keep
    // track order, then their order within the track.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.time < b.time; });
    Ref<PlayableDirector> self(this);
    const uint64_t serial = serial_;
    for (const Due& d : due) {
        EmitSignal(d.track, asset->tracks[static_cast<size_t>(d.track)].signals[d.index]);
        // A receiver that stops, pauses or moves the director cancels the markers still due in
        // this step.
        if (!Unchanged(self, serial)) return false;
    }
    return true;
}

void PlayableDirector::EmitSignal(int track, const SignalMarker& signal) {
    GameObject* target = BindingOf(track);
    if (!target) target = gameObject();
    // A marker without a method skips the search and just raises signalEmitted.
    if (!signal.method.empty()) {
        // Gathered before the first call, because a method may add or destroy components while the
        // list would be walked. The Ref goes null for one destroyed meanwhile, and it is passed
        // over below.
        std::vector<std::pair<Ref<Component>, const MethodRegistry::Invoker*>> receivers;
        for (const auto& c : target->components()) {
            // An empty component name lets every component with the method receive the signal.
            if (!signal.component.empty() && c->typeName() != signal.component) continue;
            if (const auto* invoker = MethodRegistry::Find(c.get(), signal.method))
                receivers.push_back({c.get(), invoker});
        }
        if (receivers.empty())
            Log::Warning("timeline signal '{}' found no {}{}{} on '{}'", signal.name, signal.component,
                         signal.component.empty() ? "" : ".", signal.method, target->name());
        for (auto& [ref, invoker] : receivers)
            if (Component* c = ref.get()) {
                const auto* call = invoker;  // lambdas may not capture structured bindings before C++23
                Runtime::SafeCall(c, signal.method.c_str(), [&] { (*call)(c, signal.argument); });
            }
    }
    Ref<PlayableDirector> self(this);
    if (self) signalEmitted.Invoke(signal);
}

}  // namespace engine
