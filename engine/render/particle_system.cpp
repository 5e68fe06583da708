/*
 * Emits particles along a repeating or single-run clock, then moves, ages and removes them.
 * Simulate drives it all: it uses up the start delay, walks the clock through the cycle, and hands
 * bursts and the steady rate to Emit, which adds particles one at a time through EmitOne. Two
 * flags describe the run: emitting_ says new particles are due, while playing_ stays set until the
 * last one has died. SizeOf and ColorOf apply the lifetime curves on demand and leave the stored
 * particles unchanged.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

// The gravity that gravityModifier scales: the physics world's default, 9.81 downwards.
constexpr float kGravity = -9.81f;
// The most particles one system may keep, whatever the content asks.
constexpr int kParticleCap = 100000;

RandomStream& Rng() { return Random::Stream("particles"); }

// A constant range draws nothing from the stream, so turning a constant into a real range shifts
// the random values of everything emitted after it.
float Pick(RandomStream& rng, const ParticleRange& r) { return r.min == r.max ? r.min : rng.Range(r.min, r.max); }

}  // namespace

ParticleSystem::~ParticleSystem() {
    if (systemIndex_ >= 0) RenderSystem::Get().UnregisterParticleSystem(this);
}

void ParticleSystem::EngineEnable() {
    RenderSystem::Get().RegisterParticleSystem(this);
    particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, kParticleCap)));
    if (playOnAwake) {
        Clear();
        // Play returns early for a system that is already emitting, so the flag is dropped first
        // to force a restart from time 0.
        playing_ = false;
        Play();
    }
}

void ParticleSystem::EngineDisable() {
    RenderSystem::Get().UnregisterParticleSystem(this);
    playing_ = emitting_ = paused_ = false;
    Clear();
}

void ParticleSystem::Play() {
    // Resuming from a pause keeps the clock, the remaining delay and the emission carry; only a
    // real start resets them.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0.0f;
    delayLeft_ = std::fmax(0.0f, startDelay);
    emitCarry_ = 0.0f;
}

// Without clear, playing_ stays set while particles are alive, and Simulate drops it once the last
// one dies.
void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    paused_ = false;
    if (clear) {
        Clear();
        playing_ = false;
    } else if (particles_.empty()) {
        playing_ = false;
    }
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // The cap is read again for each particle. Lowering maxParticles blocks new particles but
    // removes no live ones, and emission over the cap is dropped, not postponed.
    const int cap = std::clamp(maxParticles, 0, kParticleCap);
    if (static_cast<int>(particles_.size()) >= cap) return;
    RandomStream& rng = Rng();

    Vector3 local;
    Vector3 direction{0.0f, 0.0f, 1.0f};
    switch (shape) {
        case ParticleShape::Circle: {
            const Vector2 p = rng.insideUnitCircle() * shapeRadius;
            local = Vector3(p.x, p.y, 0.0f);
            const Vector2 outward = p.normalized();
            if (outward.sqrMagnitude() > 0.0f) {
                direction = Vector3(outward.x, outward.y, 0.0f);
            } else {
                // A point at the very centre, as with a radius of 0, has no outward direction, so
                // a random one is used.
                const float a = rng.Range(0.0f, 2.0f * Mathf::PI);
                direction = Vector3(std::cos(a), std::sin(a), 0.0f);
            }
            break;
        }
        case ParticleShape::Box:
            local = Vector3(rng.Range(-0.5f, 0.5f) * shapeBoxSize.x, rng.Range(-0.5f, 0.5f) * shapeBoxSize.y, 0.0f);
            break;
        case ParticleShape::Point: break;
    }
    if (randomDirectionAmount > 0.0f) {
        const float a = rng.Range(0.0f, 2.0f * Mathf::PI);
        const float k = Mathf::Clamp01(randomDirectionAmount);
        // The blend is not normalized, so it changes speed as well as direction. For a Box with
        // amount 0.5, forward (0, 0, 1) becomes half forward and half flat, and in local space the
        // particle flies at half its start speed.
        direction = Vector3::LerpUnclamped(direction, Vector3(std::cos(a), std::sin(a), 0.0f), k);
    }
    local = Vector3::Scale(local, shapeScale) + shapePosition;

    Particle p{};
    const float speed = Pick(rng, startSpeed);
    // In world space the transform is applied once, here, so later movement of the emitter does
    // not touch the particle. In local space the renderer applies it when drawing.
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Vector3 w = transform()->TransformPoint(local);
        const Vector3 d = transform()->TransformDirection(direction);
        p.position = {w.x, w.y};
        p.velocity = Vector2(d.x, d.y) * speed;
    } else {
        p.position = {local.x, local.y};
        p.velocity = Vector2(direction.x, direction.y) * speed;
    }
    p.age = 0.0f;
    // The lower bound keeps the division by lifetime in SizeOf and ColorOf valid.
    p.lifetime = std::fmax(1e-4f, Pick(rng, startLifetime));
    p.size = Pick(rng, startSize);
    p.rotation = Pick(rng, startRotation);
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::EmitBurstsBetween(float from, float to) {
    for (const ParticleBurst& b : bursts) {
        for (int c = 0; c < std::max(1, b.cycles); ++c) {
            // A burst at 1 with 3 cycles and interval 0.5 is due at 1, 1.5 and 2. Times at or past
            // the end of the system's cycle do not fire, because the spans stop there.
            const float at = b.time + static_cast<float>(c) * b.interval;
            // Each burst fires in the step whose span [from, to) holds its time, so one at 0
            // fires on the first step of every cycle and none fires twice.
            if (at >= from && at < to) Emit(b.count);
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negated comparison so that a NaN step is rejected along with zero and negative
    // ones.
    if (paused_ || !(dt > 0.0f)) return;
    if (playing_ && emitting_) {
        float step = dt;
        if (delayLeft_ > 0.0f) {
            // Only the time left after the delay feeds emission: a delay of 0.3 and a step of 0.5
            // leave 0.2. Particles already alive still advance by the whole dt below.
            const float used = std::fmin(delayLeft_, step);
            delayLeft_ -= used;
            step -= used;
        }
        const float length = std::fmax(duration, 1e-3f);
        // A step that crosses the end of a cycle is split there. With a length of 5, time 4.9 and
        // a step of 0.3, a looping system covers [4.9, 5) and then [0, 0.2), so bursts early in
        // the new cycle are not missed.
        while (step > 0.0f && emitting_) {
            const float from = time_;
            const float to = std::fmin(length, from + step);
            EmitBurstsBetween(from, to);
            // Fractions of a particle carry over between steps. At rate 10 and steps of 0.016 each
            // adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
            emitCarry_ += rateOverTime * (to - from);
            if (emitCarry_ >= 1.0f) {
                const int n = static_cast<int>(emitCarry_);
                emitCarry_ -= static_cast<float>(n);
                Emit(n);
            }
            step -= to - from;
            time_ = to;
            if (time_ >= length) {
                if (looping) {
                    time_ = 0.0f;
                } else {
                    emitting_ = false;
                }
            }
            // A remainder too small to change the float clock would otherwise loop forever.
            if (to == from) break;
        }
    }

    // Age, fall, move; dead particles are dropped in place, keeping the order of the rest.
    Vector2 gravity{0.0f, kGravity * gravityModifier};
    if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0.0f) {
        // Local velocities are in the emitter's axes, so gravity is turned into them to keep
        // pulling down in the world when the emitter is rotated.
        const Vector3 g = transform()->InverseTransformDirection(Vector3(gravity.x, gravity.y, 0.0f));
        gravity = {g.x, g.y};
    }
    // Velocity is updated before position, so a particle moves with its new speed. Particles
    // emitted earlier in this call also get the full dt.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

// Keys must be in ascending time order, since the first one at or after t ends the search. The
// curve is flat before the first key and after the last. Keys (0, 1) and (1, 0) give 0.75 of the
// size at a quarter of the life, and two keys at the same time make a step.
float ParticleSystem::SizeOf(const Particle& p) const {
    if (sizeOverLifetime.empty()) return p.size;
    const float t = Mathf::Clamp01(p.age / p.lifetime);
    const auto& keys = sizeOverLifetime;
    if (t <= keys.front().time) return p.size * keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float k = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return p.size * Mathf::LerpUnclamped(keys[i - 1].value, keys[i].value, k);
        }
    }
    return p.size * keys.back().value;
}

// Searches the keys as SizeOf does. The result multiplies the colour stored at emission, so
// changing startColor affects new particles only.
Color ParticleSystem::ColorOf(const Particle& p) const {
    if (colorOverLifetime.empty()) return p.color;
    const float t = Mathf::Clamp01(p.age / p.lifetime);
    const auto& keys = colorOverLifetime;
    if (t <= keys.front().time) return p.color * keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float k = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return p.color * Color::LerpUnclamped(keys[i - 1].color, keys[i].color, k);
        }
    }
    return p.color * keys.back().color;
}

}  // namespace engine
