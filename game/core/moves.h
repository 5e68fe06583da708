#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/serial/reflect.h"
#include "engine/ui/text.h"

namespace game {

// The moves left on the top bar. On an object named "Limit" in a level counted in moves it
// shows the budget every frame, and raises `alert` (the text turns `alertColor`) once five
// moves or fewer are left.
class Moves : public engine::Behaviour {
public:
    // authored
    engine::Color alertColor{1.0f, 0.35f, 0.3f, 1.0f};

    // Five moves or fewer left.
    bool alert = false;

    // The moves left at which the alert starts.
    static constexpr int kAlertAt = 5;

    // lifecycle
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Text> text_;
    engine::Color normalColor_ = engine::Color::white();
};

}  // namespace game

REFLECT(game::Moves, alertColor)
