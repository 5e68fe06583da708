#include "game/core/floating_score.h"

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"

namespace game {
namespace {

constexpr float kTimeTolerance = 1e-4f;

}  // namespace

void FloatingScore::OnEnable() {
    SetAlpha(1.0f);
    StartCoroutine(FloatAndFade());
}

void FloatingScore::SetAlpha(float alpha) {
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
}

engine::Routine FloatingScore::FloatAndFade() {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await engine::NextFrame{};
        // Step by step rather than from a start point: whoever shows the pop-up places it after
        // switching it on.
        float step = engine::Mathf::Min(engine::Time::deltaTime(), duration - elapsed);
        // Frame lengths summed in float fall a hair short of the duration; that hair is no
        // reason to show one more nearly invisible frame.
        if (duration - (elapsed + step) < kTimeTolerance) step = duration - elapsed;
        elapsed += step;
        const engine::Vector3 at = transform()->localPosition();
        transform()->SetLocalPosition({at.x, at.y + rise * step / duration, at.z});
        // Fully visible for the first half, then gone by the end.
        SetAlpha(engine::Mathf::Clamp01(2.0f * (1.0f - elapsed / duration)));
    }
    gameObject()->SetActive(false);
}

}  // namespace game
