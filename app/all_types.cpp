#include "app/all_types.h"

#include "engine/audio/audio_source.h"
#include "engine/core/component_type.h"
#include "engine/core/transform.h"

namespace app {

void RegisterAllTypes() {
    engine::ComponentTypeOf<engine::Transform>();
    engine::ComponentTypeOf<engine::AudioSource>();
}

}  // namespace app
