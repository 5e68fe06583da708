#pragma once
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// One point of a curve. Tangents are slopes (value per second); an infinite tangent on either
// side of a segment turns that segment into a step.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// What a curve does with times outside its first..last key.
enum class WrapMode {
    Clamp,     // hold the end value ("Once" and "ClampForever" in content mean the same)
    Loop,      // repeat from the first key
    PingPong,  // run back and forth
};

// Content names, case-insensitive: "Clamp", "ClampForever", "Once", "Default", "Loop", "PingPong".
std::optional<WrapMode> WrapModeFromName(std::string_view name);
std::string_view WrapModeName(WrapMode mode);

// A value over time made of cubic Hermite segments between keys, as authored for scale pops,
// fades and custom tween eases. Keys are kept sorted by time with no two at the same time, so
// every lookup can binary-search and every segment has a positive length.
class AnimationCurve {
public:
    // authored
    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    AnimationCurve() = default;
    // Keys may come in any order; a key with a non-finite time, or at the time of an earlier
    // key in the list, is dropped.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Two keys with tangents equal to the slope: a straight line. Equal times give one key.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Two keys with flat tangents: slow out, slow in. Equal times give one key.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // An empty curve reads 0 and a one-key curve its value at every time. Otherwise NaN reads
    // NaN, as does an infinite time under Loop or PingPong (there is no position to wrap to).
    float Evaluate(float time) const;

    // Inserts in time order and returns the new key's index; -1 (curve unchanged) when a key
    // already sits at that time or the time is not finite.
    int AddKey(const Keyframe& key);
    // Replaces the key at index and returns where it ends up. If another key already sits at
    // the new time, the key keeps its old time (everything else still changes).
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    // Sets both tangents of a key to one slope so the curve passes through it without a kink.
    // weight -1 takes the slope towards the previous key, +1 towards the next, 0 their mean;
    // the first and last keys use their only neighbour.
    void SmoothTangents(int index, float weight);

    // Number of keys.
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    // Replaces every key under the same rules as the constructor.
    void SetKeys(std::vector<Keyframe> keys);

private:
    float WrapTime(float time) const;

    std::vector<Keyframe> keys_;
};

}  // namespace engine
