#pragma once

namespace engine {

// Lets content name clips, animator controllers and timelines by resource path:
// Resources::Load<AnimationClip>("Anim/pop") and fields written as "Anim/pop" in scenes and
// templates read <root>/Anim/pop.json (see animation_clip_json.h, animator_controller.h and
// timeline_asset.h for the formats). Assets those files name (clips inside controllers,
// sprites on asset keys) load through Resources as well. A clip without a "name" is named
// after the last part of its path. Also makes Animator, Animation and PlayableDirector known to
// scenes and templates by those names. Call once at start-up; calling it again is harmless.
// A clip with asset keys (sprites) can only load once the component type owning the property
// is known, by a REFLECT line or an AnimatedProperty registration.
void RegisterAnimationResources();

}  // namespace engine
