#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/result.h"
#include "engine/json/json_text.h"
#include "engine/serial/field_io.h"
#include "engine/serial/read_context.h"

namespace engine {

// Reads and parses a whole file (ParseJsonText); a missing or unreadable file is an error too.
Result<nlohmann::json> ParseJsonFile(const std::string& path);

// Loads a plain asset (a settings asset, a level) from a JSON file holding an object of its
// fields. Asset references in it resolve through `resolveAsset`; without one they are errors.
template <Reflected T>
Result<T> LoadAssetFile(const std::string& path, const ReadContext::AssetResolver& resolveAsset) {
    auto parsed = ParseJsonFile(path);
    if (!parsed) return parsed.error();
    ReadContext ctx;
    ctx.file = path;
    ctx.resolveAsset = resolveAsset;
    return ReadRecord<T>(*parsed, ctx);
}

template <Reflected T>
Result<T> LoadAssetFile(const std::string& path) {
    return LoadAssetFile<T>(path, ReadContext::AssetResolver{});
}

}  // namespace engine
