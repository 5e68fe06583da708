#pragma once
#include <memory>
#include <string>

#include "engine/core/result.h"
#include "engine/render/sprite.h"

namespace engine {

// How a sprite file is placed, from the JSON beside its PNG:
//   {"pivot": [0.5, 0.5], "pixelsPerUnit": 128, "border": [left, bottom, right, top]}
// Every key may be left out (centre pivot, 100 pixels per unit, no border).
struct SpriteMetadata {
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    SpriteBorder border;
};

// Parses the metadata text; `file` names it in errors. The border must fit the image.
Result<SpriteMetadata> ParseSpriteMetadata(const std::string& text, const std::string& file, int imageWidth,
                                           int imageHeight);

// The resource loaders behind Resources::Load<Texture2D> ("<path>.png" or ".jpg") and
// Resources::Load<Sprite> (the PNG plus its optional "<path>.json").
std::shared_ptr<Texture2D> LoadTextureResource(const std::string& resourcePath, Error& err);
std::shared_ptr<Sprite> LoadSpriteResource(const std::string& resourcePath, Error& err);

}  // namespace engine
