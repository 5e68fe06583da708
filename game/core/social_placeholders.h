#pragma once
#include "engine/core/behaviour.h"
#include "engine/serial/reflect.h"

namespace game {

// The social features (a network login, friends' avatars on the map, a friends' leaderboard)
// are not part of this game. Scenes still carry their components so the level flow keeps its
// shape: each is only an on/off switch, and the level controller switches every one of them
// off when its scene starts.

class FacebookManager : public engine::Behaviour {};

class PlayFabManager : public engine::Behaviour {};

class FriendsOnMap : public engine::Behaviour {};

// Switches off every social placeholder in the active scene; returns how many were on.
int DisableSocialPlaceholders();

}  // namespace game

REFLECT(game::FacebookManager)
REFLECT(game::PlayFabManager)
REFLECT(game::FriendsOnMap)
