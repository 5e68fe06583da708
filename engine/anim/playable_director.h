#pragma once
#include <memory>
#include <vector>

#include "engine/anim/clip_mixer.h"
#include "engine/anim/timeline_asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/serial/reflect.h"

namespace engine {

// What the director does when the playhead reaches the end of the timeline.
enum class DirectorWrapMode {
    Hold,  // stays on the last frame (values and objects as they are), raises stopped
    Loop,  // starts the next pass at once
    None,  // stops: time back to the initial time, activation tracks' post-playback applied
};

enum class DirectorUpdateMode { GameTime, UnscaledGameTime, Manual };

enum class PlayState { Stopped, Paused, Playing };

// Plays a TimelineAsset on its object: activation, animation, signal and custom tracks,
// advanced in the animation step (6) on scaled time, unscaled time, or only by hand (Manual).
//
// - Signals fire once per pass of the playhead over them, also when a long frame jumps past
//   them or past the end (Hold and None fire every signal up to the end; Loop fires the rest
//   of the pass and then the start of the next). A signal exactly at the time playback starts
//   from fires on the first frame. Setting the time and evaluating never fire signals.
// - Custom clips: see TimelineClipBehaviour for when OnPlay, ProcessFrame and OnPause come.
//   A clip that a single frame jumps over entirely is skipped.
// - Animation tracks write nothing outside their clips: the last written values stay.
// - `stopped` is raised when the end is reached in Hold or None mode and on Stop (also when
//   the director is disabled while playing or paused).
// - playOnAwake plays when the director becomes active and enabled; disabling stops it.
class PlayableDirector : public Behaviour {
public:
    // authored
    std::shared_ptr<TimelineAsset> playableAsset;
    bool playOnAwake = true;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::Hold;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
    float initialTime = 0.0f;

    Event<PlayableDirector&> played;
    Event<PlayableDirector&> paused;
    Event<PlayableDirector&> stopped;
    Event<const SignalMarker&> signalEmitted;

    ~PlayableDirector() override;

    // From the stopped state: plays from the current time (from the initial time when the
    // last play ended on the last frame). From paused: resumes. Playing: nothing.
    void Play();
    void Play(std::shared_ptr<TimelineAsset> asset);
    void Pause();
    void Resume();
    void Stop();
    // Applies the timeline at the current time without playing: no signals, no OnPlay.
    void Evaluate();

    double time() const { return timeSet_ ? time_ : initialTime; }
    // Moves the playhead; playback continues from there next frame. Clips the playhead leaves
    // get OnPause now; clips it lands in get no OnPlay. No signals fire for the jump.
    void SetTime(double time);
    double duration() const { return playableAsset ? playableAsset->duration() : 0.0; }
    PlayState state() const { return state_; }

    // Binds a track to an object instead of its authored path (null unbinds it).
    void SetGenericBinding(int trackIndex, GameObject* object);
    GameObject* GetGenericBinding(int trackIndex);

    // One step of `deltaTime` seconds: what the animation step does every frame.
    void Advance(float deltaTime);

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    struct ClipState {
        std::unique_ptr<TimelineClipBehaviour> behaviour;
        bool inside = false;
    };
    struct TrackState {
        Ref<GameObject> binding;
        std::vector<ClipState> clips;
        std::unique_ptr<ClipMixer> mixer;
        bool initiallyActive = false;
    };
    struct Override {
        bool set = false;
        Ref<GameObject> object;
    };

    void EnsureGraph();
    void DestroyGraph(bool applyPostPlayback);
    GameObject* ResolveBinding(const TimelineTrack& track) const;
    GameObject* BindingOf(int track) const;
    // Both return false when a callback stopped, paused, moved or destroyed the director.
    bool Span(double from, double to, bool includeFrom, bool wrapped);
    bool EvaluateTracks(double time, bool playback, bool wrapped);
    bool FireSignals(double from, double to, bool includeFrom);
    void EmitSignal(int track, const SignalMarker& signal);
    bool PauseInsideClips();
    void PlayInsideClips();
    void EndReached();
    bool Unchanged(const Ref<PlayableDirector>& self, uint64_t serial) const { return self && serial == serial_; }

    struct Busy;

    double time_ = 0.0;
    PlayState state_ = PlayState::Stopped;
    bool timeSet_ = false;       // SetTime or a play placed the playhead; else Play starts at initialTime
    bool includeStart_ = false;  // the first frame of a play: a signal at the start time is due
    uint64_t serial_ = 0;        // bumps on every play, pause, stop and time jump
    bool graphBuilt_ = false;
    std::shared_ptr<TimelineAsset> graphAsset_;
    std::vector<TrackState> tracks_;
    std::vector<Override> overrides_;
    int busy_ = 0;
    std::vector<TrackState> graveyard_;  // graphs dropped while timeline code was running
};

}  // namespace engine

REFLECT_ENUM(engine::DirectorWrapMode, Hold, Loop, None)
REFLECT_ENUM(engine::DirectorUpdateMode, GameTime, UnscaledGameTime, Manual)
REFLECT(engine::PlayableDirector, playableAsset, playOnAwake, extrapolationMode, timeUpdateMode, initialTime)
