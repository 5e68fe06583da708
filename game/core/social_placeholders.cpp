/*
 * Turns off the enabled components of three placeholder types and adds up how many it switched;
 * those already off are neither touched nor counted.
 */
#include "game/core/social_placeholders.h"

#include "engine/core/runtime.h"

namespace game {
namespace {

template <typename T>
int DisableAll() {
    int switched = 0;
    for (T* component : engine::FindObjectsOfType<T>()) {
        if (!component->enabled()) continue;
        component->SetEnabled(false);
        ++switched;
    }
    return switched;
}

}  // namespace

int DisableSocialPlaceholders() {
    return DisableAll<FacebookManager>() + DisableAll<PlayFabManager>() + DisableAll<FriendsOnMap>();
}

}  // namespace game
