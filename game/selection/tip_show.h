#pragma once
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/serial/reflect.h"

namespace game {

// A one-off interface tip: it shows the first few times its screen opens and then never
// again. Each opening is counted in the stored settings under tipCode, and the count stops
// growing a little past showTimes, so a tip seen often does not keep writing the settings.
class TipShow : public engine::Behaviour {
public:
    static constexpr const char* kDefaultTipCode = "tip_feedback";
    // The count goes on this far past showTimes, then stays.
    static constexpr int kCountBeyondShows = 3;

    // authored
    int showTimes = 0;  // the tip shows while the openings counted before are at most this
    engine::Ref<engine::GameObject> objTip;
    std::string tipCode = kDefaultTipCode;

    // lifecycle
    void OnEnable() override;
    void OnDisable() override;

private:
    // The openings counted so far under `key`. The settings file is the player's to edit: a
    // negative count is none, a number with a fraction counts its whole openings, and a
    // value that is no number counts none; each of these says so in the log.
    static int ReadOpenings(std::string_view key);
};

}  // namespace game

REFLECT(game::TipShow, showTimes, objTip, tipCode)
