/*
 * Blends curve samples for the properties below one root. Bind turns a clip's curves into indices
 * of shared slots, one slot per path, type and property, so two clips that animate the same
 * property meet in the same slot. Add resolves each slot to a live object and accumulates value
 * times weight; Apply divides by the total weight and writes through the accessor. The touched_
 * list ties a frame together: Add fills it, Apply walks it, and Begin has to run before the next
 * round of Adds, or old sums leak into the new mean.
 */
#include "engine/anim/clip_mixer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// "color.a" -> ("color", 3), "localPosition.x" -> ("localPosition", 0), "active" -> ("active", -1).
std::pair<std::string, int> SplitChannel(const std::string& property) {
    const size_t dot = property.rfind('.');
    // A channel is exactly one letter after the last dot: "color.a" has its dot at 5 and size 7,
    // so 5 + 2 matches. Longer suffixes and unknown letters keep the whole name, with channel -1.
    if (dot == std::string::npos || dot + 2 != property.size()) return {property, -1};
    int channel = -1;
    switch (property.back()) {
        case 'x':
        case 'r':
            channel = 0;
            break;
        case 'y':
        case 'g':
            channel = 1;
            break;
        case 'z':
        case 'b':
            channel = 2;
            break;
        case 'w':
        case 'a':
            channel = 3;
            break;
        default:
            return {property, -1};
    }
    return {property.substr(0, dot), channel};
}

}  // namespace

void ClipMixer::SetRoot(GameObject* root) {
    if (root_.get() == root) return;
    root_.Reset(root);
    Rebind();
}

void ClipMixer::Rebind() {
    // The slots stay in place because the bound clips hold indices into slots_; only what was
    // looked up in the hierarchy is dropped. Clearing reported lets a target that is still missing
    // be warned about again.
    for (auto& s : slots_) {
        s.resolved = false;
        s.reported = false;
        s.target.Reset();
        s.accessor = nullptr;
    }
}

void ClipMixer::Begin() {
    // Only slots used since the last Begin are reset, so the cost follows what was animated and
    // not the number of slots.
    for (int i : touched_) {
        Slot& s = slots_[static_cast<size_t>(i)];
        s.touched = false;
        for (int c = 0; c < 4; ++c) s.sum[c] = s.weight[c] = 0.0f;
        // Below every weight Add accepts, so the first asset curve to arrive takes the slot.
        s.assetWeight = -1.0f;
        s.assetKey = nullptr;
    }
    touched_.clear();
}

int ClipMixer::SlotFor(const std::string& path, const std::string& type, const std::string& property) {
    // The separator keeps the parts apart: without it, path "ab" with type "c" and path "a" with
    // type "bc" would share a slot.
    std::string key = path + '\x1f' + type + '\x1f' + property;
    if (auto it = slotIndex_.find(key); it != slotIndex_.end()) return it->second;
    const int index = static_cast<int>(slots_.size());
    Slot slot;
    slot.path = path;
    slot.type = type;
    slot.property = property;
    slots_.push_back(std::move(slot));
    slotIndex_.emplace(std::move(key), index);
    return index;
}

const ClipMixer::BoundClip& ClipMixer::Bind(const AnimationClip& clip) {
    auto it = clips_.find(clip.id());
    // Curves pushed straight into the public lists after binding: bind again.
    if (it != clips_.end() && it->second.curves.size() == clip.curves.size() &&
        it->second.assetCurves.size() == clip.assetCurves.size())
        return it->second;
    BoundClip bound;
    for (const auto& c : clip.curves) {
        auto [property, channel] = SplitChannel(c.property);
        bound.curves.push_back({SlotFor(c.path, c.type, property), channel});
    }
    // Asset curves keep their full property name, since an asset reference has no channels to
    // split off.
    for (const auto& c : clip.assetCurves) bound.assetCurves.push_back(SlotFor(c.path, c.type, c.property));
    return clips_[clip.id()] = std::move(bound);
}

bool ClipMixer::Resolve(Slot& s) {
    if (s.resolved) {
        if (s.target) return s.accessor != nullptr;
        if (!s.accessor) return false;
        // The target was destroyed: look once more, it may have been replaced.
        s.resolved = false;
        s.accessor = nullptr;
    }
    // Set before the lookup, so a failure is remembered too: later calls return false without
    // searching again until Rebind.
    s.resolved = true;
    GameObject* root = root_.get();
    if (!root) return false;
    GameObject* object = root;
    if (!s.path.empty()) {
        Transform* t = root->transform()->Find(s.path);
        object = t ? t->gameObject() : nullptr;
    }
    Object* target = object ? AnimatedProperty::FindTarget(*object, s.type) : nullptr;
    const PropertyAccessor* accessor = target ? AnimatedProperty::Find(*target, s.property) : nullptr;
    if (!accessor) {
        if (!s.reported)
            Log::Warning("animation on '{}' found no {} of '{}' at path '{}'", root->name(), s.property, s.type,
                         s.path);
        s.reported = true;
        return false;
    }
    s.target.Reset(target);
    s.accessor = accessor;
    return true;
}

void ClipMixer::Add(const AnimationClip& clip, float localTime, float weight) {
    // Written as a negated comparison so that a NaN weight is refused along with zero and negative
    // ones.
    if (!(weight > 0.0f)) return;
    const BoundClip& bound = Bind(clip);
    for (size_t i = 0; i < bound.curves.size(); ++i) {
        Slot& s = slots_[static_cast<size_t>(bound.curves[i].slot)];
        if (!Resolve(s) || s.accessor->kind == PropertyKind::Asset) continue;
        int channel = bound.curves[i].channel;
        const int channels = ChannelCount(s.accessor->kind);
        // A property with one channel may be named without a suffix; on a wider one a missing
        // suffix is reported and the curve skipped.
        if (channel < 0 && channels == 1) channel = 0;
        if (channel < 0 || channel >= channels) {
            if (!s.reported)
                Log::Warning("animation curve {}.{} at '{}' names no channel of the property", s.type, s.property,
                             s.path);
            s.reported = true;
            continue;
        }
        s.sum[channel] += clip.curves[i].curve.Evaluate(localTime) * weight;
        s.weight[channel] += weight;
        // The flag keeps a slot in touched_ once, however many clips and channels feed it.
        if (!s.touched) {
            s.touched = true;
            touched_.push_back(bound.curves[i].slot);
        }
    }
    for (size_t i = 0; i < bound.assetCurves.size(); ++i) {
        Slot& s = slots_[static_cast<size_t>(bound.assetCurves[i])];
        if (!Resolve(s) || s.accessor->kind != PropertyKind::Asset) continue;
        // The strict comparison means that at equal weights the clip added first keeps the slot.
        // The key pointer is read again in Apply, so it has to stay valid until then.
        if (weight > s.assetWeight) {
            s.assetWeight = weight;
            s.assetKey = clip.assetCurves[i].KeyAt(localTime);
        }
        if (!s.touched) {
            s.touched = true;
            touched_.push_back(bound.assetCurves[i]);
        }
    }
}

void ClipMixer::Apply() {
    // Index loop: a setter (an "active" key) may run callbacks that reach this mixer.
    for (size_t n = 0; n < touched_.size(); ++n) {
        Slot& s = slots_[static_cast<size_t>(touched_[n])];
        Object* target = s.target.get();
        if (!target || !s.accessor) continue;
        if (s.accessor->kind == PropertyKind::Asset) {
            if (s.assetKey) s.accessor->setAsset(*target, s.assetKey->asset, s.assetKey->resourcePath);
            continue;
        }
        float current[4] = {};
        // The current value fills the channels without weight: a clip that animates only "color.a"
        // writes red, green and blue back as they were.
        s.accessor->get(*target, current);
        float next[4] = {current[0], current[1], current[2], current[3]};
        bool changed = false;
        for (int c = 0; c < ChannelCount(s.accessor->kind); ++c)
            if (s.weight[c] > 0.0f) {
                // Values 10 at weight 0.25 and 2 at weight 0.75 give (2.5 + 1.5) / 1 = 4. A lone
                // value 5 at weight 0.3 gives 1.5 / 0.3, so it comes through at full strength up
                // to rounding.
                next[c] = s.sum[c] / s.weight[c];
                changed = changed || next[c] != current[c];
            }
        // Unchanged values are not written: a transform written every frame would look moved.
        if (changed) s.accessor->set(*target, next);
    }
}

}  // namespace engine
