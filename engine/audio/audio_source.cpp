/*
 * Runs each sound as two things side by side: a playback clock kept here and a backend voice that
 * makes it heard. Starting a sound claims the music channel if it is streamed, asks the backend
 * for a handle and records the request; Advance then moves the clocks, ends what has run out and
 * sends volume changes. A handle of 0 means nothing is heard, yet the clock runs on. The source's
 * own pause and the listener's are separate, and either one holds voices and clocks.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// A value that is not finite counts as silence; std::clamp alone would let a NaN through.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

AudioSource::~AudioSource() {
    StopAll(false);
    if (registered_) AudioSystem::Unregister(this);
}

void AudioSource::EngineEnable() {
    if (!registered_) AudioSystem::Register(this);
    registered_ = true;
    // A source of one-shots plays many at once (a pile landing): their room is made as the
    // source joins, not with a sound.
    if (oneShots_.capacity() == 0) oneShots_.reserve(kOneShotsAtOnce);
    if (playOnAwake && clip) {
        // Scene loading enables engine components before the objects count as active, so
        // this start does not go through the checks of Play.
        StopVoice(main_);
        main_ = Voice{};
        main_.clip = clip;
        if (clip->streaming()) AudioSystem::ClaimMusic(this);
        StartVoice(main_, loop);
        playing_ = true;
        paused_ = false;
        Note(AudioLog::Entry::Kind::Play, clip.get(), 1.0f, loop);
    }
}

void AudioSource::EngineDisable() {
    StopAll(true);
    if (registered_) AudioSystem::Unregister(this);
    registered_ = false;
}

bool AudioSource::CanPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    // The flag is not reset, so a source warns once in its life however often it is asked.
    if (!warnedDisabled_) {
        Log::Warning("{} on '{}': the audio source is disabled or its object is inactive, so nothing plays", what,
                     gameObject() ? gameObject()->name() : std::string("?"));
        warnedDisabled_ = true;
    }
    return false;
}

float AudioSource::HeardVolume(float scale) const {
    if (mute) return 0.0f;
    // volume is clamped before scaling, and the product again because scale may exceed 1: 0.5 x 3
    // x 1 is heard at 1, and 0.8 x 0.5 x 0.5 at 0.2.
    return Clamp01(Clamp01(volume) * scale * AudioListener::volume());
}

float AudioSource::EffectivePitch() const { return std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 3.0f) : 1.0f; }

uint32_t AudioSource::StartVoice(Voice& voice, bool loopIt) {
    AudioBackend& backend = AudioSystem::backend();
    voice.sentVolume = HeardVolume(voice.scale);
    voice.backendLoops = loopIt;
    voice.handle = backend.Play(*voice.clip, voice.sentVolume, EffectivePitch(), loopIt);
    // A one-shot may start while the source or the listener is paused; its voice is held at once,
    // in step with its clock, which Advance does not move then.
    if (voice.handle && (paused_ || AudioListener::pause())) backend.SetPaused(voice.handle, true);
    return voice.handle;
}

void AudioSource::StopVoice(Voice& voice) {
    if (voice.handle) AudioSystem::backend().Stop(voice.handle);
    voice.handle = 0;
}

void AudioSource::Note(AudioLog::Entry::Kind kind, const AudioClip* played, float scale, bool looping) const {
    AudioLog::Entry e;
    e.kind = kind;
    e.clip = played ? played->name() : std::string();
    e.source = gameObject() ? gameObject()->name() : std::string();
    e.volume = HeardVolume(scale);
    e.pitch = EffectivePitch();
    e.loop = looping;
    e.muted = mute;
    e.streamed = played && played->streaming();
    e.frame = Time::frameCount();
    AudioLog::Record(std::move(e));
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (!clip) {
        Log::Debug("Play on '{}': the audio source has no clip", gameObject()->name());
        return;
    }
    StopVoice(main_);
    main_ = Voice{};
    main_.clip = clip;
    // Claiming stops this source's own streams too and may clear playing_, so it comes before
    // playing_ is set and the new voice starts.
    if (clip->streaming()) AudioSystem::ClaimMusic(this);
    playing_ = true;
    // Cleared before StartVoice, which would otherwise hold the new voice at once.
    paused_ = false;
    StartVoice(main_, loop);
    Note(AudioLog::Entry::Kind::Play, clip.get(), 1.0f, loop);
}

void AudioSource::Stop() { StopAll(true); }

void AudioSource::StopAll(bool record) {
    // Read before the flags are cleared, so that stopping an idle source leaves no entry in the
    // log.
    const bool any = playing_ || paused_ || !oneShots_.empty();
    StopVoice(main_);
    main_.time = 0;
    for (Voice& v : oneShots_) StopVoice(v);
    oneShots_.clear();
    playing_ = false;
    paused_ = false;
    // main_.clip outlives the stop and names what was playing; clip stands in when only one-shots
    // were ever started.
    if (record && any) Note(AudioLog::Entry::Kind::Stop, main_.clip ? main_.clip.get() : clip.get(), 1.0f, false);
}

void AudioSource::Pause() {
    // Without a main clip playing nothing is paused, so one-shots on their own run on.
    if (!playing_ || paused_) return;
    paused_ = true;
    AudioBackend& backend = AudioSystem::backend();
    if (main_.handle) backend.SetPaused(main_.handle, true);
    for (Voice& v : oneShots_)
        if (v.handle) backend.SetPaused(v.handle, true);
    Note(AudioLog::Entry::Kind::Pause, main_.clip.get(), 1.0f, loop);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // Under a paused listener only the flag changes; ApplyListener resumes the voices once the
    // listener is released.
    if (!AudioListener::pause()) {
        AudioBackend& backend = AudioSystem::backend();
        if (main_.handle) backend.SetPaused(main_.handle, false);
        for (Voice& v : oneShots_)
            if (v.handle) backend.SetPaused(v.handle, false);
    }
    Note(AudioLog::Entry::Kind::UnPause, main_.clip.get(), 1.0f, loop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!oneShot) {
        Log::Warning("PlayOneShot on '{}' was given no clip", gameObject()->name());
        return;
    }
    Voice v;
    v.clip = oneShot;
    // There is no upper limit here: a scale above 1 can make up for a low source volume, and
    // HeardVolume caps the result.
    v.scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    // Claimed before the voice joins oneShots_, or StopStreams would stop and erase it with the
    // others.
    if (oneShot->streaming()) AudioSystem::ClaimMusic(this);
    StartVoice(v, false);
    oneShots_.push_back(std::move(v));
    Note(AudioLog::Entry::Kind::OneShot, oneShot.get(), oneShots_.back().scale, false);
}

void AudioSource::Advance(double seconds) {
    if (AudioListener::pause() || paused_) return;
    // Streams play at their own speed whatever the pitch.
    auto stepFor = [&](const Voice& v) { return v.clip && v.clip->streaming() ? seconds : seconds * EffectivePitch(); };
    AudioBackend& backend = AudioSystem::backend();

    if (playing_ && main_.clip) {
        const double length = main_.clip->length();
        // A 3 s clip at pitch 2 gains two seconds for each real one and ends after 1.5 s; at pitch
        // 0 it stays where it is.
        main_.time += stepFor(main_);
        if (main_.time >= length) {
            // The length test keeps a zero divisor out of fmod, which would give NaN; a looping
            // clip of no length ends instead.
            if (loop && length > 0) {
                // The overshoot is kept: a 2 s clip that reaches 2.1 s goes on from 0.1 s.
                main_.time = std::fmod(main_.time, length);
                // Looping switched on while it played: the device's copy ended, start it over.
                if (!main_.backendLoops) {
                    StopVoice(main_);
                    StartVoice(main_, true);
                }
            } else {
                // This also silences a device copy that is still looping after loop was switched
                // off in mid-play.
                StopVoice(main_);
                playing_ = false;
                main_.time = 0;
            }
        }
    }
    for (Voice& v : oneShots_) {
        v.time += stepFor(v);
        if (v.time >= v.clip->length()) StopVoice(v);
    }
    // The same test as in the loop above, which has already stopped these voices; erasing them
    // first would lose their handles.
    std::erase_if(oneShots_, [](const Voice& v) { return v.time >= v.clip->length(); });

    // Volume and mute are plain fields: follow changes made since the last frame.
    if (playing_ && main_.handle) {
        // sentVolume is what the backend was last given, so an unchanged volume costs no call.
        float heard = HeardVolume(main_.scale);
        if (heard != main_.sentVolume) backend.SetVolume(main_.handle, main_.sentVolume = heard);
    }
    for (Voice& v : oneShots_) {
        float heard = HeardVolume(v.scale);
        if (v.handle && heard != v.sentVolume) backend.SetVolume(v.handle, v.sentVolume = heard);
    }
}

void AudioSource::ApplyListener() {
    AudioBackend& backend = AudioSystem::backend();
    // Both pauses count, so releasing the listener leaves a source that was paused by itself still
    // held.
    const bool hold = paused_ || AudioListener::pause();
    auto apply = [&](Voice& v) {
        if (!v.handle) return;
        backend.SetPaused(v.handle, hold);
        float heard = HeardVolume(v.scale);
        if (heard != v.sentVolume) backend.SetVolume(v.handle, v.sentVolume = heard);
    };
    if (playing_) apply(main_);
    for (Voice& v : oneShots_) apply(v);
}

void AudioSource::StopStreams() {
    // A main clip that is not streamed plays on untouched, and no Stop entry is recorded for a
    // stream that loses the channel.
    if (playing_ && main_.clip && main_.clip->streaming()) {
        StopVoice(main_);
        playing_ = false;
        paused_ = false;
        main_.time = 0;
    }
    for (Voice& v : oneShots_)
        if (v.clip->streaming()) StopVoice(v);
    std::erase_if(oneShots_, [](const Voice& v) { return v.clip->streaming(); });
}

void AudioSource::ForgetVoices() {
    // No Stop is sent, as the backend that issued these handles is being replaced. playing_ and
    // the clocks stay, so isPlaying and time carry on.
    main_.handle = 0;
    for (Voice& v : oneShots_) v.handle = 0;
}

}  // namespace engine
