/*
 * The image's fill amount is the bar's only record of progress: updates write it through SetFill
 * and IsFull reads it back. OnEnable has to run first, because it fetches the image; without one,
 * writes do nothing and the fill reads as 0. Star markers take a separate path, placed when
 * LevelManager::OnLevelLoaded fires while the bar is enabled.
 */
#include "game/core/progress_bar_script.h"

#include "engine/core/mathf.h"
#include "engine/ui/rect_transform.h"
#include "game/core/level_manager.h"
#include "game/core/star_thresholds.h"

namespace game {

void ProgressBarScript::OnEnable() {
    Instance = this;
    slider = GetComponent<engine::Image>();
    maxWidth = 1.0f;
    ResetBar();
    LevelManager::OnLevelLoaded.Add(this, &ProgressBarScript::PrepareStars);
}

void ProgressBarScript::OnDisable() { LevelManager::OnLevelLoaded.Remove(this, &ProgressBarScript::PrepareStars); }

void ProgressBarScript::OnDestroy() {
    // A bar enabled later may have taken Instance over, so it is cleared only while it still
    // points here.
    if (Instance.get() == this) Instance.Reset();
}

float ProgressBarScript::fill() const { return slider ? slider->fillAmount : 0.0f; }

void ProgressBarScript::SetFill(float value) {
    if (slider) slider->fillAmount = value;
}

void ProgressBarScript::ResetBar() { SetFill(0.0f); }

void ProgressBarScript::UpdateDisplay(float x) { SetFill(engine::Mathf::Clamp01(x)); }

void ProgressBarScript::AddValue(float x) {
    // The fill as a share of maxWidth; a bar whose maxWidth was set to nothing counts as full
    // rather than dividing by it.
    const float current = maxWidth > 0.0f ? fill() * 100.0f / maxWidth / 100.0f : 1.0f;
    // With maxWidth 1, a fill of 0.5 plus 0.7 makes 1.2, which is shown as 1.
    SetFill(engine::Mathf::Clamp01(current + x));
}

bool ProgressBarScript::IsFull() {
    // Asking is not a pure read: a full bar is emptied, so with a positive maxWidth a second call
    // straight after gives false.
    if (maxWidth > fill()) return false;
    ResetBar();
    return true;
}

void ProgressBarScript::PrepareStars() {
    LevelManager* level = LevelManager::THIS.get();
    if (!level) return;
    auto* bar = dynamic_cast<engine::RectTransform*>(transform());
    const float w = bar ? bar->rect().width : 0.0f;
    const int thresholds[] = {level->star1, level->star2};
    for (size_t i = 0; i < 2 && i < stars.size(); ++i) {
        engine::GameObject* marker = stars[i].get();
        if (!marker) continue;
        // Whole percent along the bar, as the thresholds stand to the third one.
        const int percent = StarMarkerPercent(thresholds[i], level->star3);
        const engine::Vector3 at = marker->transform()->localPosition();
        // Measured from the bar's middle: at width 400, 25 percent gives 100 - 200 = -100. Height
        // is kept.
        marker->transform()->SetLocalPosition({w * static_cast<float>(percent) / 100.0f - w / 2.0f, at.y, 0.0f});
    }
    for (const auto& marker : stars) {
        if (!marker || marker->transform()->children().empty()) continue;
        marker->transform()->children().front()->gameObject()->SetActive(false);
    }
}

}  // namespace game
