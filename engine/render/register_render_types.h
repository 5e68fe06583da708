#pragma once

namespace engine {

// Makes the render components known by name to content (SpriteRenderer, SpriteMask, Camera,
// LineRenderer, ParticleSystem, ParticleSystemRenderer, SpriteShapeController,
// SpriteShapeRenderer) and registers the Texture2D and Sprite resource loaders. The app calls
// it once at start-up, before loading any scene.
void RegisterRenderTypes();

}  // namespace engine
