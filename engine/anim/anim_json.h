#pragma once
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/method_registry.h"
#include "engine/core/result.h"
#include "engine/serial/read_context.h"

namespace engine {

class AnimationClip;

namespace detail {

// Shared by the clip, controller and timeline readers: typed field reads that name the file,
// the JSON path and the reason, and a strict key check so a misspelt field is an error rather
// than a silent default. Every `where` is a JSON pointer relative to the reader's base path.
class AnimJson {
public:
    AnimJson(std::string_view file, std::string_view basePath, ReadContext::AssetResolver resolve)
        : file_(file), base_(basePath), resolve_(std::move(resolve)) {}

    const std::string& file() const { return file_; }
    std::string Path(std::string_view where) const { return base_ + std::string(where); }
    const ReadContext::AssetResolver& resolver() const { return resolve_; }

    Error Fail(std::string_view where, std::string reason) const {
        return Error{file_, Path(where), std::move(reason)};
    }

    // `j` must be an object whose keys are all in `allowed`.
    Status Keys(const nlohmann::json& j, std::string_view where, std::initializer_list<std::string_view> allowed,
                std::string_view what) const;
    Result<const nlohmann::json*> Array(const nlohmann::json& j, std::string_view where, const char* key) const;

    Result<float> Float(const nlohmann::json& j, std::string_view where, const char* key, float fallback) const;
    Result<int> Int(const nlohmann::json& j, std::string_view where, const char* key, int fallback) const;
    Result<bool> Bool(const nlohmann::json& j, std::string_view where, const char* key, bool fallback) const;
    Result<std::string> String(const nlohmann::json& j, std::string_view where, const char* key,
                               const char* fallback) const;
    Result<std::string> RequiredString(const nlohmann::json& j, std::string_view where, const char* key) const;
    // A method argument: absent or null is none, an integer is int, other numbers float.
    Result<MethodArgument> Argument(const nlohmann::json& j, std::string_view where, const char* key) const;

    // An asset by resource path through the resolver; an error when there is none.
    Result<std::shared_ptr<void>> Asset(const std::string& resourcePath, std::type_index type,
                                        std::string_view where) const;
    // A clip given inline as an object or by resource path as a string.
    Result<std::shared_ptr<AnimationClip>> Clip(const nlohmann::json& j, std::string_view where) const;

private:
    std::string file_;
    std::string base_;
    ReadContext::AssetResolver resolve_;
};

}  // namespace detail
}  // namespace engine
