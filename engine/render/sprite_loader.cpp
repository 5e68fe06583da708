/*
 * Turns resource paths into textures and sprites. LoadSpriteResource gets the texture through
 * Resources, reads the JSON beside the image if there is one, has ParseSpriteMetadata check it
 * against the image size, and hands the result to Sprite::Create. A failure at any of these steps
 * fills err and returns null, so bad metadata stops the load instead of falling back to defaults.
 */
#include "engine/render/sprite_loader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/serial/resources.h"

namespace engine {
namespace {

// Returns false only when the file cannot be opened. An empty file reads as empty text, which the
// JSON parser then refuses.
bool ReadText(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

}  // namespace

Result<SpriteMetadata> ParseSpriteMetadata(const std::string& text, const std::string& file, int imageWidth,
                                           int imageHeight) {
    // The last argument turns parse exceptions off; bad text gives a discarded value instead.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return Error{file, "", "not valid JSON"};
    if (!j.is_object()) return Error{file, "", "sprite metadata must be a JSON object"};
    SpriteMetadata meta;
    // Only keys that are present are assigned, so the others keep the defaults of SpriteMetadata.
    // The first bad or unknown key ends the parse, so a misspelt name is reported rather than
    // ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        if (key == "pivot") {
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                return Error{file, "/pivot", "expected [x, y] as fractions of the sprite"};
            meta.pivot = {v[0].get<float>(), v[1].get<float>()};
            if (!std::isfinite(meta.pivot.x) || !std::isfinite(meta.pivot.y))
                return Error{file, "/pivot", "the pivot must be finite"};
        } else if (key == "pixelsPerUnit") {
            // The test runs on the value as a float, the type that is stored: 1e-60 is positive in
            // the JSON but becomes 0 here and is refused.
            if (!v.is_number() || !(v.get<float>() > 0.0f) || !std::isfinite(v.get<float>()))
                return Error{file, "/pixelsPerUnit", "expected a positive number"};
            meta.pixelsPerUnit = v.get<float>();
        } else if (key == "border") {
            if (!v.is_array() || v.size() != 4)
                return Error{file, "/border", "expected [left, bottom, right, top] in pixels"};
            float b[4];
            for (size_t i = 0; i < 4; ++i) {
                if (!v[i].is_number() || v[i].get<float>() < 0.0f || !std::isfinite(v[i].get<float>()))
                    return Error{file, "/border/" + std::to_string(i), "expected a number of pixels >= 0"};
                b[i] = v[i].get<float>();
            }
            // Opposite edges are added together: on an image 64 pixels wide, left 40 with right 24
            // just fits, while 40 with 30 is refused.
            if (b[0] + b[2] > static_cast<float>(imageWidth) || b[1] + b[3] > static_cast<float>(imageHeight))
                return Error{file, "/border", "the border is wider or taller than the image"};
            meta.border = {b[0], b[1], b[2], b[3]};
        } else {
            return Error{file, "/" + key, "unknown key (expected pivot, pixelsPerUnit or border)"};
        }
    }
    return meta;
}

std::shared_ptr<Texture2D> LoadTextureResource(const std::string& resourcePath, Error& err) {
    std::string file = Resources::Locate(resourcePath, ".png");
    // A .png wins over a .jpg of the same path, as this lookup runs only when the first finds
    // nothing.
    if (file.empty()) file = Resources::Locate(resourcePath, ".jpg");
    if (file.empty()) {
        err = Error{resourcePath, "", "no such image (looked for .png and .jpg)"};
        return nullptr;
    }
    auto texture = Texture2D::LoadFromFile(file);
    if (!texture) {
        err = texture.error();
        return nullptr;
    }
    texture.value()->name = resourcePath;
    return texture.value();
}

std::shared_ptr<Sprite> LoadSpriteResource(const std::string& resourcePath, Error& err) {
    auto loaded = Resources::TryLoad<Texture2D>(resourcePath);
    if (!loaded) {
        err = loaded.error();
        return nullptr;
    }
    std::shared_ptr<Texture2D> texture = loaded.value();
    SpriteMetadata meta;
    const std::string metaFile = Resources::Locate(resourcePath, ".json");
    if (!metaFile.empty()) {
        std::string text;
        if (!ReadText(metaFile, text)) {
            err = Error{metaFile, "", "could not read the sprite metadata"};
            return nullptr;
        }
        auto parsed = ParseSpriteMetadata(text, metaFile, texture->width(), texture->height());
        if (!parsed) {
            err = parsed.error();
            return nullptr;
        }
        meta = parsed.value();
    }
    auto sprite = Sprite::Create(texture, Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
                                 meta.pivot, meta.pixelsPerUnit, meta.border);
    if (!sprite) {
        err = Error{resourcePath, "", "the sprite could not be made from its image"};
        return nullptr;
    }
    const size_t slash = resourcePath.find_last_of('/');
    // The name is the last part of the path: "ui/button" gives "button", and a path without a
    // slash is used whole.
    sprite->name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
    return sprite;
}

}  // namespace engine
