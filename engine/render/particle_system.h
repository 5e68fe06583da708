#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/serial/reflect.h"

namespace engine {

// A value picked between min and max for each particle (constant when they are equal).
struct ParticleRange {
    float min = 1.0f;
    float max = 1.0f;
};

// `count` particles at `time` seconds into each cycle of the system, repeated `cycles` times
// `interval` seconds apart.
struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
    int cycles = 1;
    float interval = 0.01f;
};

// A point of a size-over-lifetime curve (time 0..1 of a particle's life), linear between.
struct ParticleSizeKey {
    float time = 0.0f;
    float value = 1.0f;
};

// A point of a colour-over-lifetime gradient (multiplies the start colour), linear between.
struct ParticleColorKey {
    float time = 0.0f;
    Color color = Color::white();
};

// Circle: from inside a disc, flying outward from its centre. Box: from inside a box, along
// the system's forward axis (towards the viewer), so in the flat view they only move by
// gravity unless randomDirectionAmount turns them. Point: from the centre, along forward too.
enum class ParticleShape { Circle, Box, Point };

// Local: particles move with the system's transform. World: once emitted they stay where
// they are in the world, so a moving emitter leaves a trail.
enum class ParticleSimulationSpace { Local, World };

// Emits, moves and ages particles; a ParticleSystemRenderer on the same object draws them.
// It runs in the animation step on scaled time (or unscaled when asked), with the seeded
// "particles" random stream, so headless runs repeat exactly. With playOnAwake it starts
// every time its object becomes active (pooled effects restart where they are placed); going
// inactive clears it.
class ParticleSystem : public Behaviour {
public:
    ~ParticleSystem() override;

    // authored: main
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    ParticleRange startLifetime{5.0f, 5.0f};
    ParticleRange startSpeed{5.0f, 5.0f};
    ParticleRange startSize{1.0f, 1.0f};
    ParticleRange startRotation{0.0f, 0.0f};  // degrees
    Color startColor = Color::white();
    float gravityModifier = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    // authored: emission
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    // authored: shape
    ParticleShape shape = ParticleShape::Circle;
    float shapeRadius = 1.0f;
    Vector3 shapeBoxSize{1.0f, 1.0f, 1.0f};
    Vector3 shapePosition{0.0f, 0.0f, 0.0f};
    Vector3 shapeScale{1.0f, 1.0f, 1.0f};
    float randomDirectionAmount = 0.0f;
    // authored: over lifetime (empty lists leave size and colour as they started)
    std::vector<ParticleSizeKey> sizeOverLifetime;
    std::vector<ParticleColorKey> colorOverLifetime;

    struct Particle {
        Vector2 position;   // in the simulation space
        Vector2 velocity;
        float age;
        float lifetime;
        float size;
        float rotation;     // degrees
        Color color;
    };

    // Starts (or restarts, when stopped) emitting from time 0.
    void Play();
    // Stops emitting; live particles keep flying unless `clear` is set.
    void Stop(bool clear = false);
    void Pause() { paused_ = true; }
    // Removes every live particle.
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances by `dt` seconds, as the animation step does.
    void Simulate(float dt);

    // Playing from Play until stopped, or until a non-looping system has finished its
    // duration and its last particle has died.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_ && !paused_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool isPaused() const { return paused_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Current size and colour of a particle, after the over-lifetime curves.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    friend class RenderSystem;
    void EmitOne();
    void EmitBurstsBetween(float from, float to);

    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    int systemIndex_ = -1;
};

}  // namespace engine

REFLECT(engine::ParticleRange, min, max)
REFLECT(engine::ParticleBurst, time, count, cycles, interval)
REFLECT(engine::ParticleSizeKey, time, value)
REFLECT(engine::ParticleColorKey, time, color)
REFLECT_ENUM(engine::ParticleShape, Circle, Box, Point)
REFLECT_ENUM(engine::ParticleSimulationSpace, Local, World)
REFLECT(engine::ParticleSystem, duration, looping, playOnAwake, startDelay, startLifetime, startSpeed, startSize,
        startRotation, startColor, gravityModifier, simulationSpace, useUnscaledTime, maxParticles, rateOverTime, bursts,
        shape, shapeRadius, shapeBoxSize, shapePosition, shapeScale, randomDirectionAmount, sizeOverLifetime,
        colorOverLifetime)
