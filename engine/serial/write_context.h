#pragma once
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/result.h"
#include "engine/serial/json_path.h"

namespace engine {

class Object;

// The writer's counterpart of ReadContext: references are written as the path they were read
// from, which only the resource and scene layers know. A live reference that nothing can
// name is written as null and recorded in `errors`, so a lossy write never passes for a
// faithful one.
struct WriteContext {
    std::function<std::optional<std::string>(const void* asset, std::type_index type)> assetPath;
    std::function<std::optional<std::string>(const Object* object)> objectPath;

    JsonPath path;
    std::vector<Error> errors;

    void Report(std::string reason) { errors.push_back(Error{"", path.ToString(), std::move(reason)}); }

    class [[nodiscard]] Scope {
    public:
        Scope(WriteContext& ctx, std::string_view key) : ctx_(ctx) { ctx_.path.Push(key); }
        Scope(WriteContext& ctx, size_t index) : ctx_(ctx) { ctx_.path.Push(index); }
        ~Scope() { ctx_.path.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        WriteContext& ctx_;
    };
};

}  // namespace engine
