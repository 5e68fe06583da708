/*
 * Swaps the interface for a playing copy and back: Play records the copy and hides the canvas, and
 * a later Update finds the reference empty and shows it again.
 */
#include "app/animation_stage.h"

#include "engine/core/log.h"
#include "engine/core/quaternion.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"

namespace app {

void AnimationStage::Update() {
    if (!hidden_ || playing_) return;
    hidden_ = false;
    if (engine::Canvas* c = canvas.get()) c->SetEnabled(true);
}

bool AnimationStage::Play(const std::string& resourcePath, engine::Vector3 position, float scale) {
    // Loading comes before anything is destroyed, so a bad path leaves the current play running.
    auto loaded = engine::Resources::TryLoad<engine::ObjectTemplate>(resourcePath);
    if (!loaded) {
        engine::Log::Error("gallery: {}", loaded.error().ToString());
        return false;
    }
    if (engine::GameObject* previous = playing_.get()) engine::Destroy(previous);
    engine::GameObject* copy = engine::Instantiate(*loaded.value(), position, engine::Quaternion::identity());
    // The previous copy is already destroyed here, but hidden_ keeps its value, so Update can
    // still restore the canvas.
    if (!copy) return false;
    copy->transform()->SetLocalScale({scale, scale, scale});
    playing_ = copy;
    hidden_ = true;
    if (engine::Canvas* c = canvas.get()) c->SetEnabled(false);
    engine::Log::Info("gallery: playing {}", resourcePath);
    return true;
}

}  // namespace app
