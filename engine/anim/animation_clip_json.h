#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/anim/animation_clip.h"
#include "engine/core/result.h"
#include "engine/serial/read_context.h"

namespace engine {

// A clip in content reads
//
//   {"name": "Pop",                    optional; the resource loader uses the file name
//    "length": 0.5,                    optional; default: the last key or event time
//    "wrapMode": "Once",               Once (default), Loop, PingPong, ClampForever
//    "curves": [{"path": "Glow", "type": "SpriteRenderer", "property": "color.a",
//                "curve": {"keys": [[0, 0, 0, 0], [0.5, 1, 0, 0]]}}],
//    "assetCurves": [{"path": "", "type": "SpriteRenderer", "property": "sprite",
//                     "keys": [[0, "Sprites/star_a"], [0.25, "Sprites/star_b"]]}],
//    "events": [{"time": 0.5, "function": "OnPopped", "argument": 3}]}
//
// "curve" is an AnimationCurve as animation_curve_json.h reads it. "path" defaults to "" and
// "type" to "Transform". Asset keys are loaded while reading, through `resolve` (normally
// Resources::Resolve), as the asset type the property was registered with, so a missing sprite
// is a load error here and not a blank frame later. An event argument is an int, a float, a
// string, a bool or absent. Unknown fields are errors.
Result<std::shared_ptr<AnimationClip>> AnimationClipFromJson(const nlohmann::json& json, std::string_view file = {},
                                                             std::string_view path = {},
                                                             const ReadContext::AssetResolver& resolve = {});

}  // namespace engine
