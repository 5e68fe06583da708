/*
 * Moves reflected fields between live objects and JSON through the type-erased operations each
 * field carries. Reading goes through a batch: values are parsed into clones, and the object
 * changes only in the commit at the end. A nested record read on the same context opens a batch of
 * its own, and the batches share the context's list of pending references and a depth counter, so
 * that list is handed on once, when the outermost batch ends. Writing walks the type's fields in
 * order and gathers errors in the write context, which the overloads without a context log.
 */
#include "engine/serial/field_io.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"

namespace engine {

using nlohmann::json;

namespace detail {

// Gives the batch below the context's internal state: references not yet handed on, the number of
// open batches and the name of the field being read.
struct ReadContextAccess {
    static auto& pending(ReadContext& ctx) { return ctx.pending_; }
    static int& fieldsDepth(ReadContext& ctx) { return ctx.fieldsDepth_; }
    static std::string_view& field(ReadContext& ctx) { return ctx.field_; }
    static void Flush(ReadContext& ctx) { ctx.FlushPending(); }
};

}  // namespace detail

namespace {

using Access = detail::ReadContextAccess;

// Levenshtein distance with a single row: after round i, row[j] is the cost of turning the first i
// characters of a into the first j of b. "sped" to "speed" gives 1.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // The previous round's row[j - 1], saved because the loop has already overwritten that
        // cell when the substitution needs it.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const size_t substitute = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, substitute});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string UnknownFieldReason(std::string_view key, const TypeInfo& type) {
    constexpr size_t kLongestShown = 64;
    // Returns before any distance is computed, since that cost grows with the key's length times
    // each field name's.
    if (key.size() > kLongestShown)
        return fmt::format("unknown field '{}...' for {}", key.substr(0, kLongestShown), type.name);
    const FieldInfo* closest = nullptr;
    // One more than the largest distance accepted, as the test below is strict. A 5-letter key
    // starts at 3 and takes up to 2 edits; a 12-letter key starts at 5 and takes up to 4. On a tie
    // the earlier field wins.
    size_t best = std::max<size_t>(2, key.size() / 3) + 1;
    for (const auto& field : type.fields) {
        const size_t distance = EditDistance(key, field.name);
        if (distance < best) {
            best = distance;
            closest = &field;
        }
    }
    if (closest) return fmt::format("unknown field '{}' for {} (did you mean '{}'?)", key, type.name, closest->name);
    return fmt::format("unknown field '{}' for {}", key, type.name);
}

// The fields of one object being read: each parsed into a copy of its current value, then all
// moved into the object together once every one of them parsed.
//
// Object references read meanwhile point into the copies. After a copy is moved into the
// object, a reference that lay inside the copy's own bytes now lies at the same offset in the
// field; one inside heap storage (a list's elements) did not move at all, since moving a std
// container hands its storage over. Only when the outermost object is complete are the
// references passed to the collector.
class FieldBatch {
public:
    // Remembers how long the shared list was, so a failed batch can drop just the references added
    // since.
    explicit FieldBatch(ReadContext& ctx) : ctx_(ctx), pendingStart_(Access::pending(ctx).size()) {
        ++Access::fieldsDepth(ctx_);
    }

    // Copies are destroyed whether or not they were moved from. A committed inner batch leaves its
    // references in the list for the outer one, which erases them too if it fails later.
    ~FieldBatch() {
        for (auto& parsed : parsed_) parsed.field->ops->destroy(parsed.copy);
        auto& pending = Access::pending(ctx_);
        if (!committed_) pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(pendingStart_), pending.end());
        if (--Access::fieldsDepth(ctx_) == 0 && committed_) Access::Flush(ctx_);
    }

    FieldBatch(const FieldBatch&) = delete;
    FieldBatch& operator=(const FieldBatch&) = delete;

    // Call with the field's name already on the context's path.
    Status Parse(const FieldInfo& field, const void* object, const json& value) {
        auto& pending = Access::pending(ctx_);
        // Recorded before the read, so the destructor frees the clone even when the read fails.
        parsed_.push_back({&field, field.ops->clone(field.Locate(object)), pending.size(), 0});
        auto& fieldName = Access::field(ctx_);
        // A nested record sets its own field names during the read, so the outer name is put back
        // afterwards.
        const std::string_view outerField = fieldName;
        fieldName = field.name;
        Status status = field.ops->read(parsed_.back().copy, value, ctx_);
        fieldName = outerField;
        parsed_.back().pendingEnd = pending.size();
        return status;
    }

    // Assumes every Parse succeeded. For a copy at 1000 with size 16, a slot at 1008 becomes the
    // target's address plus 8.
    void Commit(void* object) {
        auto& pending = Access::pending(ctx_);
        for (auto& parsed : parsed_) {
            void* target = parsed.field->Locate(object);
            parsed.field->ops->moveAssign(target, parsed.copy);
            const auto copyStart = reinterpret_cast<uintptr_t>(parsed.copy);
            const auto copyEnd = copyStart + parsed.field->ops->size;
            for (size_t i = parsed.pendingBegin; i < parsed.pendingEnd; ++i) {
                const auto slot = reinterpret_cast<uintptr_t>(pending[i].slot);
                if (slot >= copyStart && slot < copyEnd)
                    pending[i].slot = static_cast<char*>(target) + (slot - copyStart);
            }
        }
        committed_ = true;
    }

private:
    // The references read into this copy are those at pendingBegin up to, but not including,
    // pendingEnd.
    struct Parsed {
        const FieldInfo* field;
        void* copy;
        size_t pendingBegin;
        size_t pendingEnd;
    };

    ReadContext& ctx_;
    size_t pendingStart_;
    std::vector<Parsed> parsed_;
    bool committed_ = false;
};

void LogWriteErrors(const WriteContext& ctx, const TypeInfo& type) {
    for (const auto& error : ctx.errors) Log::Warning("writing {}: {}", type.name, error.ToString());
}

}  // namespace

// --- FieldInfo ---

Status FieldInfo::Read(void* object, const json& in, ReadContext& ctx) const {
    // Declared before the batch, so the name is still on the path when the batch's destructor
    // runs.
    ReadContext::Scope scope(ctx, name);
    FieldBatch batch(ctx);
    if (Status status = batch.Parse(*this, object, in); !status) return status;
    batch.Commit(object);
    return Ok{};
}

void FieldInfo::Write(const void* object, json& out, WriteContext& ctx) const { ops->write(Locate(object), out, ctx); }

json FieldInfo::Get(const void* object) const {
    WriteContext ctx;
    json out;
    {
        // Write does not push the field's name itself, so its callers do.
        WriteContext::Scope scope(ctx, name);
        Write(object, out, ctx);
    }
    LogWriteErrors(ctx, *holder);
    return out;
}

Status FieldInfo::Set(void* object, const json& in) const {
    ReadContext ctx;
    return Read(object, in, ctx);
}

// --- whole objects ---

Status ReadFields(void* object, const TypeInfo& type, const json& fields, ReadContext& ctx) {
    if (!fields.is_object()) return detail::Mismatch(ctx, fmt::format("an object of {} fields", type.name), fields);
    // Checked before any value is parsed, because nested records come back through here.
    if (Status depth = detail::CheckDepth(ctx); !depth) return depth;
    FieldBatch batch(ctx);
    for (const auto& [key, value] : fields.items()) {
        // Pushed before the lookup, so an unknown name is reported at its own path too.
        ReadContext::Scope scope(ctx, key);
        const FieldInfo* field = type.FindField(key);
        if (!field) return ctx.Fail(UnknownFieldReason(key, type));
        // Leaving here destroys the batch uncommitted, which throws away the fields already
        // parsed.
        if (Status status = batch.Parse(*field, object, value); !status) return status;
    }
    batch.Commit(object);
    return Ok{};
}

json WriteFields(const void* object, const TypeInfo& type, WriteContext& ctx) {
    json out;
    detail::WriteRecordFields(object, type, out, ctx);
    return out;
}

json WriteFields(const void* object, const TypeInfo& type) {
    WriteContext ctx;
    json out = WriteFields(object, type, ctx);
    LogWriteErrors(ctx, type);
    return out;
}

int CopyFieldsByName(const void* from, const TypeInfo& fromType, void* to, const TypeInfo& toType) {
    int copied = 0;
    for (const auto& target : toType.fields) {
        const FieldInfo* source = fromType.FindField(target.name);
        // The target's copyAssign reads the source's memory as its own type, so an int "speed"
        // must never reach a float "speed".
        if (!source || source->valueType != target.valueType) continue;
        target.ops->copyAssign(target.Locate(to), source->Locate(from));
        ++copied;
    }
    return copied;
}

// A field whose value is written as null still returns a JSON value; the empty optional means only
// an unknown name.
std::optional<json> GetFieldValue(const void* object, const TypeInfo& type, std::string_view name) {
    const FieldInfo* field = type.FindField(name);
    if (!field) return std::nullopt;
    return field->Get(object);
}

Status SetFieldValue(void* object, const TypeInfo& type, std::string_view name, const json& value, ReadContext& ctx) {
    const FieldInfo* field = type.FindField(name);
    if (!field) {
        // FieldInfo::Read normally pushes the name, but there is no field to call it on.
        ReadContext::Scope scope(ctx, name);
        return ctx.Fail(UnknownFieldReason(name, type));
    }
    return field->Read(object, value, ctx);
}

Status SetFieldValue(void* object, const TypeInfo& type, std::string_view name, const json& value) {
    ReadContext ctx;
    return SetFieldValue(object, type, name, value, ctx);
}

namespace detail {

Status ReadRecordFields(void* object, const TypeInfo& type, const json& in, ReadContext& ctx) {
    return ReadFields(object, type, in, ctx);
}

void WriteRecordFields(const void* object, const TypeInfo& type, json& out, WriteContext& ctx) {
    // Makes a type without fields come out as {} rather than null.
    out = json::object();
    for (const auto& field : type.fields) {
        WriteContext::Scope scope(ctx, field.name);
        field.Write(object, out[field.name], ctx);
    }
}

}  // namespace detail
}  // namespace engine
