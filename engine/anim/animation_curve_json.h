#pragma once
#include <nlohmann/json.hpp>

#include <string_view>

#include "engine/anim/animation_curve.h"
#include "engine/core/result.h"

namespace engine {

// Curves in content read
//   {"keys": [[time, value, inTangent, outTangent], ...], "preWrap": "Clamp", "postWrap": "Loop"}
// with keys in increasing time. JSON has no infinity, so a step tangent is the string
// "Infinity" or "-Infinity". Both wrap fields are optional (Clamp).
nlohmann::json ToJson(const AnimationCurve& curve);

// file and path say where the curve sits, so an error inside a bigger document points at the
// right place ("levels/3.json: at /pop/keys/2/0: ...").
Result<AnimationCurve> AnimationCurveFromJson(const nlohmann::json& json, std::string_view file = {},
                                              std::string_view path = {});

}  // namespace engine
