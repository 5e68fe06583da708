#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/serial/reflect.h"
#include "engine/ui/image.h"

namespace game {

// The score bar of the top bar: a filled image that shows how far the score is towards the
// third star, with the star markers placed along it where each threshold lies. The level
// controller drives it through the class-wide Instance.
class ProgressBarScript : public engine::Behaviour {
public:
    // authored
    // The three star markers; the first child of each is its lit star.
    std::vector<engine::Ref<engine::GameObject>> stars;

    // The filled image on the same object; taken when enabled.
    engine::Ref<engine::Image> slider;
    // The fill that counts as full; 1 whenever the bar is enabled.
    float maxWidth = 1.0f;

    // The bar of the level being played; set when a bar is enabled.
    inline static engine::Ref<ProgressBarScript> Instance;

    // lifecycle
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ResetBar();
    // Shows the fraction x, kept in [0, 1].
    void UpdateDisplay(float x);
    // Adds x to the fill, kept in [0, 1].
    void AddValue(float x);
    // Whether the fill has reached maxWidth; a full bar starts again from empty.
    bool IsFull();
    // Places the first two markers where star1 and star2 lie on the bar (the third stays at its
    // authored place, the bar's end) and puts out every marker's lit star. Heard when the
    // level is loaded.
    void PrepareStars();

    float fill() const;

private:
    void SetFill(float value);
};

}  // namespace game

REFLECT(game::ProgressBarScript, stars)
