/*
 * Finds content files under a list of root directories and loads them as typed assets, cached so
 * that repeated requests share one object. LoadErased and Resolve both look in the cache first,
 * then for a loader registered for the type, and they store successes only. Without such a loader,
 * LoadErased uses the one its caller passed, while Resolve builds a reflected type straight from
 * its JSON. Resolve also installs itself as the resolver for that read, so nested asset references
 * load recursively.
 */
#include "engine/serial/resources.h"

#include <filesystem>
#include <map>

#include "engine/core/log.h"
#include "engine/serial/json_file.h"
#include "engine/serial/type_registry.h"

namespace engine {
namespace {

struct State {
    std::vector<std::string> roots;
    std::map<std::type_index, Resources::Loader> loaders;
    // The type is part of the key because one path may be loaded as different types, and the void
    // pointer may be cast back only to the type it was stored under.
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> cache;
};

State& state() {
    // Created on first use, so loaders can be registered during static initialisation, and never
    // deleted, so it is still there for code that runs at exit.
    static State* s = new State();
    return *s;
}

// Resource paths are relative and stay inside the content roots.
bool IsSafeResourcePath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The comparison is <= so that a trailing slash is caught: for "a/" start becomes 2, equal to
    // the size, and the empty last part is refused. "a/b" passes both parts and leaves through the
    // break.
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string_view part = p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

}  // namespace

void Resources::SetRoots(std::vector<std::string> roots) {
    state().roots = std::move(roots);
    // Cached assets may have come from the old roots. Those still held elsewhere stay alive
    // through their shared_ptr.
    ClearCache();
}

const std::vector<std::string>& Resources::roots() { return state().roots; }

std::string Resources::Locate(std::string_view resourcePath, std::string_view extension) {
    if (!IsSafeResourcePath(resourcePath)) return "";
    // Roots are tried in order and the first match wins, so an earlier root overrides a later one.
    for (const auto& root : state().roots) {
        std::filesystem::path p = std::filesystem::path(root) / (std::string(resourcePath) + std::string(extension));
        // With an error code the check does not throw on a file system error; the root just counts
        // as having no such file.
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return "";
}

bool Resources::HasLoader(std::type_index type) { return state().loaders.count(type) > 0; }

// A later registration replaces the earlier loader, but values already cached remain until the
// cache is cleared.
void Resources::RegisterErased(std::type_index type, Loader loader) { state().loaders[type] = std::move(loader); }

void Resources::ClearCache() { state().cache.clear(); }

Result<nlohmann::json> Resources::ReadJsonFile(const std::string& file) { return ParseJsonFile(file); }

Result<const nlohmann::json*> Resources::FieldsOfType(const nlohmann::json& asset, const TypeInfo& type,
                                                      const std::string& file) {
    if (!asset.is_object()) return Error{file, "", "an asset file must be a JSON object with \"type\" and \"fields\""};
    for (auto it = asset.begin(); it != asset.end(); ++it)
        if (it.key() != "type" && it.key() != "fields")
            return Error{file, "/" + it.key(), "unknown key (an asset has only \"type\" and \"fields\")"};
    auto typeIt = asset.find("type");
    if (typeIt == asset.end() || !typeIt->is_string()) return Error{file, "/type", "missing asset type name"};
    const std::string& written = typeIt->get_ref<const std::string&>();
    if (written != type.name && written != type.fullName)
        return Error{file, "/type", fmt::format("the asset is a {}, not a {}", written, type.name)};
    static const nlohmann::json empty = nlohmann::json::object();
    auto fieldsIt = asset.find("fields");
    if (fieldsIt == asset.end()) return &empty;
    return &*fieldsIt;
}

std::shared_ptr<void> Resources::LoadErased(std::string_view resourcePath, std::type_index type, Loader reflected,
                                            Error* errOut) {
    auto& s = state();
    std::string key(resourcePath);
    auto cached = s.cache.find({key, type});
    if (cached != s.cache.end()) return cached->second;
    Error err;
    std::shared_ptr<void> value;
    if (!IsSafeResourcePath(resourcePath)) {
        err = Error{key, "", "a resource path is relative, with no '.', '..' or empty parts"};
    } else if (auto it = s.loaders.find(type); it != s.loaders.end()) {
        value = it->second(key, err);
    } else if (reflected) {
        value = reflected(key, err);
    } else {
        err = Error{key, "", "no loader for this kind of resource"};
    }
    if (!value) {
        // Covers a loader that returns null without giving a reason.
        if (err.reason.empty()) err = Error{key, "", "could not be loaded"};
        // A caller that passes errOut gets the error and no log line; otherwise the warning is the
        // only trace of it.
        if (errOut)
            *errOut = err;
        else
            Log::Warning("Resources.Load(\"{}\"): {}", key, err.ToString());
        return nullptr;
    }
    s.cache[{key, type}] = value;
    return value;
}

std::shared_ptr<void> Resources::Resolve(std::string_view resourcePath, std::type_index type, Error& err) {
    auto& s = state();
    std::string key(resourcePath);
    if (auto cached = s.cache.find({key, type}); cached != s.cache.end()) return cached->second;
    auto it = s.loaders.find(type);
    if (it == s.loaders.end()) {
        // A reflected asset referenced from content.
        const TypeInfo* info = TypeRegistry::FindByType(type);
        if (!info || !info->create) {
            err.reason = "no loader for this kind of resource";
            return nullptr;
        }
        std::string file = Locate(key, ".json");
        if (file.empty()) {
            err.reason = fmt::format("no such resource \"{}\"", key);
            return nullptr;
        }
        auto json = ReadJsonFile(file);
        if (!json) {
            err = json.error();
            return nullptr;
        }
        auto fields = FieldsOfType(*json, *info, file);
        if (!fields) {
            err = fields.error();
            return nullptr;
        }
        ReadContext ctx;
        ctx.file = file;
        ctx.resolveAsset = &Resources::Resolve;
        void* object = info->create();
        // Takes ownership before the fields are read, so the early return below frees the object,
        // using the destroy function that matches create.
        std::shared_ptr<void> holder(object, info->destroy);
        ReadContext::Scope scope(ctx, "fields");
        if (Status st = ReadFields(object, *info, *fields.value(), ctx); !st) {
            err = st.error();
            return nullptr;
        }
        // Stored only after every field has been read, so a half-filled object never enters the
        // cache.
        s.cache[{key, type}] = holder;
        return holder;
    }
    auto value = it->second(key, err);
    // A failure is not remembered, so the next request runs the loader again.
    if (value) s.cache[{key, type}] = value;
    return value;
}

}  // namespace engine
