#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/serial/reflect.h"
#include "engine/ui/text.h"
#include "game/core/target_gui.h"

namespace game {

// A text widget of the level interface whose object's name says what it shows:
//   "Score"              the level's score
//   "LabelKeepPlay"      what continuing a failed level gives ("GET + 5 moves")
//   "TargetDiamonds"     diamonds still missing; the goal widget above it is marked done once
//                        none is missing while the level is played
//   "Lifes", "Gems"      the player's lives and gems
//   "Level"              "LEVEL " and the level number
//   "TargetDescription1" diamonds to collect
// It refreshes every 0.5 s while enabled; without a level controller it shows nothing new.
class Counter_ : public engine::Behaviour {
public:
    // Diamonds to collect in the level being played. Taken from the level controller when it
    // announces the prepared level, and again at every refresh, so a counter enabled later
    // (or a level restarted in place) never shows a stale goal.
    inline static int totalCount = 0;

    // The goal widget on the parent object, if any; found when the counter starts.
    engine::Ref<TargetGUI> parentGUI;

    // lifecycle
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Writes the current value into the text (also done every 0.5 s).
    void UpdateText();

private:
    engine::Routine RefreshEveryHalfSecond();
    void TakeTotalCount();

    engine::Ref<engine::Text> text_;
};

}  // namespace game

REFLECT(game::Counter_)
