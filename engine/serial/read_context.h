#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/result.h"
#include "engine/serial/json_path.h"

namespace engine {

class Object;

namespace detail {
struct ReadContextAccess;
}

// Everything a field reader needs beyond the JSON itself: which file it is reading (for
// messages), where it is inside that file, and how references leave the file.
//
// References are not resolved by the reflection layer:
// - asset references (std::shared_ptr<T> fields) ask resolveAsset at read time. The resolver
//   returns the asset as a shared_ptr<void> that points at a T exactly (convert a
//   shared_ptr<T> to shared_ptr<void>), or null with err.reason saying why.
// - scene object references (Ref<T> fields) are handed to deferObjectRef once the object
//   that holds them has been read completely. The scene loader keeps them and runs them after
//   the whole scene exists: it looks up the object at `path`, and calls `assign` with that
//   engine::Object* passed as void*. `assign` dynamic_casts it to the T the field wants (the
//   type_index argument says which T, so the loader can pick the right component of a game
//   object first); a mismatch leaves the field null and logs a warning. `assign` writes into
//   the object that was read, so it must run while that object is alive and before its
//   fields are read again.
// Without a resolver, a non-null reference is an error naming the field.
class ReadContext {
public:
    using AssetResolver = std::function<std::shared_ptr<void>(std::string_view path, std::type_index type, Error& err)>;
    using ObjectRefCollector =
        std::function<void(std::string path, std::function<void(void* object)> assign, std::type_index type)>;

    // Records and lists nest at most this deep; deeper input is refused rather than allowed to
    // run the reader out of stack.
    static constexpr size_t kMaxDepth = 128;

    std::string file;
    JsonPath path;
    AssetResolver resolveAsset;
    ObjectRefCollector deferObjectRef;

    // An error at the current path.
    Error MakeError(std::string reason) const { return Error{file, path.ToString(), std::move(reason)}; }
    Status Fail(std::string reason) const { return MakeError(std::move(reason)); }

    // The field being read, for messages that name it ("" outside any field).
    std::string_view currentField() const { return field_; }

    // Pushes a key or index for the lifetime of the scope.
    class [[nodiscard]] Scope {
    public:
        Scope(ReadContext& ctx, std::string_view key) : ctx_(ctx) { ctx_.path.Push(key); }
        Scope(ReadContext& ctx, size_t index) : ctx_(ctx) { ctx_.path.Push(index); }
        ~Scope() { ctx_.path.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& ctx_;
    };

    // Called by the Ref<T> reader: `slot` is the Ref inside the value being read and `assign`
    // stores a found object into it. Within ReadFields the request is held back until the
    // whole object has parsed (slots move with the values they live in); otherwise it goes
    // straight to deferObjectRef.
    void DeferObjectRef(std::string objectPath, void* slot, void (*assign)(void* slot, Object* target),
                        std::type_index type);

private:
    friend struct detail::ReadContextAccess;

    struct PendingRef {
        std::string objectPath;
        void* slot;
        void (*assign)(void* slot, Object* target);
        std::type_index type;
    };

    void FlushPending();

    std::vector<PendingRef> pending_;
    int fieldsDepth_ = 0;
    std::string_view field_;
};

}  // namespace engine
