#include "game/specials/move_wave.h"

#include <cmath>

#include "engine/anim/animation_curve.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/sorting_layer.h"
#include "game/playfield/transform_utils.h"

namespace game {
namespace {

// Out at half time and back at the end, easing through each key.
engine::AnimationCurve OutAndBack(float from, float to) {
    return engine::AnimationCurve{{0.0f, from}, {0.5f, to}, {1.0f, from}};
}

}  // namespace

void MoveWave::Awake() {
    iHighlightableComponent = GetComponent<IHighlightableComponent>();
    if (iHighlightableComponent)
        layerKeeper_ = OrderKeeper(gameObject(), TransformUtils::GetAllSpriteRenderers(iHighlightableComponent->transform()));
}

void MoveWave::StartMove(engine::Vector2 pos1, engine::Vector2 pos2, int row, float delayBetweenWaves, float duration) {
    StartCoroutine(Swing(pos1, pos2, row, delayBetweenWaves, duration));
}

engine::Routine MoveWave::Swing(engine::Vector2 pos1, engine::Vector2 pos2, int row, float delayBetweenWaves,
                                float duration) {
    if (transform()->childCount() == 0 || !iHighlightableComponent) co_return;
    animationGoing = true;
    const engine::Ref<engine::Transform> obj(transform()->GetChild(0));
    layerKeeper_.SetLayer(engine::SortingLayer::NameToID(kSwingLayer));

    co_await engine::WaitForSeconds{delayBetweenWaves * static_cast<float>(row)};

    // Elapsed time as a difference of double readings: a float clock late in a game would
    // round it differently from early on, and a replayed level would swing differently.
    const double startTime = engine::Time::preciseTime();
    const engine::AnimationCurve curveX = OutAndBack(pos1.x, pos2.x);
    const engine::AnimationCurve curveY = OutAndBack(pos1.y, pos2.y);
    // Only a push that changes neither coordinate goes nowhere: a line wave pushes along one
    // axis alone, so one unchanged coordinate is the usual case, not a reason to skip.
    if (pos1.x == pos2.x && pos1.y == pos2.y) {
        EndSwing();
        co_return;
    }
    while (true) {
        const float fraction = static_cast<float>(engine::Time::preciseTime() - startTime) / duration;
        const float x = curveX.Evaluate(fraction);
        const float y = curveY.Evaluate(fraction);
        if (obj && !std::isnan(x) && !std::isnan(y)) obj->SetLocalPosition({x, y, 0.0f});
        if (fraction > 1.0f || std::isnan(fraction)) break;
        co_await engine::NextFrame{};
    }
    if (obj) obj->SetLocalPosition({pos1.x, pos1.y, 0.0f});
    EndSwing();
}

void MoveWave::EndSwing() {
    layerKeeper_.RestoreLayers();
    AnimFinished();
}

}  // namespace game
