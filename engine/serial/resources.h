#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/result.h"
#include "engine/serial/field_io.h"

namespace engine {

// Content loaded by resource path ("Settings/GameSettingsScriptable", "Levels/level12",
// "Sprites/item_color1"), searched in the content roots in order. Loaded assets are cached
// and shared; settings assets are read-only at run time.
//
// A reflected asset is a JSON file `<path>.json` of the form {"type": "<TypeName>",
// "fields": {...}}; other kinds (sprites, sounds) are made by loaders that their engine
// libraries register. A missing resource is null plus one log line; a file of another type
// is null (and a line saying what it is); a malformed file is null plus a line naming the
// file, the JSON path and the reason.
class Resources {
public:
    using Loader = std::function<std::shared_ptr<void>(const std::string& resourcePath, Error& err)>;

    static void SetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& roots();
    // The first existing file for a resource path plus an extension (".json", ".png"), or "".
    static std::string Locate(std::string_view resourcePath, std::string_view extension);

    template <typename T>
    static std::shared_ptr<T> Load(std::string_view resourcePath) {
        return std::static_pointer_cast<T>(LoadErased(resourcePath, typeid(T), MakeLoader<T>()));
    }
    // Same, with the error instead of a log line (content checking).
    template <typename T>
    static Result<std::shared_ptr<T>> TryLoad(std::string_view resourcePath) {
        Error err;
        auto p = LoadErased(resourcePath, typeid(T), MakeLoader<T>(), &err);
        if (!p) return err;
        return std::static_pointer_cast<T>(p);
    }

    // Loaders for non-reflected asset types (sprites, audio clips).
    template <typename T>
    static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string& resourcePath, Error& err)> f) {
        RegisterErased(typeid(T), [f = std::move(f)](const std::string& path, Error& err) -> std::shared_ptr<void> {
            return f(path, err);
        });
    }
    static bool HasLoader(std::type_index type);

    // The asset resolver for ReadContext: asset references in content load through here.
    static std::shared_ptr<void> Resolve(std::string_view resourcePath, std::type_index type, Error& err);

    static void ClearCache();

    // Reads a reflected asset file ({"type", "fields"}) of type T.
    template <Reflected T>
    static Result<T> ReadAssetFile(const std::string& file) {
        auto json = ReadJsonFile(file);
        if (!json) return json.error();
        auto fields = FieldsOfType(*json, TypeOf<T>(), file);
        if (!fields) return fields.error();
        ReadContext ctx;
        ctx.file = file;
        ctx.resolveAsset = &Resources::Resolve;
        ReadContext::Scope scope(ctx, "fields");
        return ReadRecord<T>(*fields.value(), ctx);
    }

    static Result<nlohmann::json> ReadJsonFile(const std::string& file);

private:
    template <typename T>
    static Loader MakeLoader() {
        if constexpr (Reflected<T>) {
            return [](const std::string& resourcePath, Error& err) -> std::shared_ptr<void> {
                std::string file = Locate(resourcePath, ".json");
                if (file.empty()) {
                    err = Error{resourcePath, "", "no such resource"};
                    return nullptr;
                }
                auto value = ReadAssetFile<T>(file);
                if (!value) {
                    err = value.error();
                    return nullptr;
                }
                return std::make_shared<T>(std::move(value).value());
            };
        } else {
            return nullptr;
        }
    }
    static Result<const nlohmann::json*> FieldsOfType(const nlohmann::json& asset, const TypeInfo& type,
                                                      const std::string& file);
    static std::shared_ptr<void> LoadErased(std::string_view resourcePath, std::type_index type, Loader reflected,
                                            Error* errOut = nullptr);
    static void RegisterErased(std::type_index type, Loader loader);
};

}  // namespace engine
