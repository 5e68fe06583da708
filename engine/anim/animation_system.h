#pragma once
#include <vector>

#include "engine/core/engine_system.h"

namespace engine {

class Animator;
class Animation;
class PlayableDirector;

// Steps everything that animates, in the frame's animation step (6): timelines first, then
// animators, then Animation components, then tweens, so a tween written by code wins over a clip
// driving the same property. Components join while they are active and enabled. Joins during
// the step take part from the next frame; leaves take effect at once.
class AnimationSystem final : public EngineSystem {
public:
    static AnimationSystem& Get();
    // Joins the frame loop; later calls do nothing.
    static void Install();

    void Add(Animator* animator);
    void Remove(Animator* animator);
    void Add(Animation* animation);
    void Remove(Animation* animation);
    void Add(PlayableDirector* director);
    void Remove(PlayableDirector* director);

    int systemOrder() const override;
    void OnAnimate() override;
    void OnReset() override;

private:
    AnimationSystem();

    template <typename T>
    void Join(std::vector<T*>& list, T* item);
    template <typename T>
    void Leave(std::vector<T*>& list, T* item);
    template <typename T, typename F>
    void Run(std::vector<T*>& list, F&& step);

    std::vector<PlayableDirector*> directors_;
    std::vector<Animator*> animators_;
    std::vector<Animation*> animations_;
    int running_ = 0;  // inside OnAnimate: leaves null their entry instead of erasing it
};

}  // namespace engine
