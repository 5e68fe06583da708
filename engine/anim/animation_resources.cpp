/*
 * Registers loaders that turn resource paths into animation clips, animator controllers and
 * timelines. The three share one template that locates the JSON file, parses it and calls the
 * asset's own reader, passing on the first error met. Each reader gets Resources::Resolve for the
 * assets its file refers to, and an asset that comes back without a name is named after its path.
 */
#include "engine/anim/animation_resources.h"

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip_json.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/playable_director.h"
#include "engine/anim/timeline_asset.h"
#include "engine/core/component_type.h"
#include "engine/serial/resources.h"

namespace engine {
namespace {

// Reads <root>/<path>.json and hands it to a reader with Resources as the asset resolver.
template <typename T, typename Read>
void RegisterJsonLoader(Read read) {
    // The loader runs long after this function has returned, so it holds its own copy of the
    // reader. Each failure fills err and returns null.
    Resources::RegisterLoader<T>([read](const std::string& path, Error& err) -> std::shared_ptr<T> {
        const std::string file = Resources::Locate(path, ".json");
        if (file.empty()) {
            err = Error{path, "", "no such resource"};
            return nullptr;
        }
        auto json = Resources::ReadJsonFile(file);
        if (!json) {
            err = json.error();
            return nullptr;
        }
        auto made = read(json.value(), file, path);
        if (!made) {
            err = made.error();
            return nullptr;
        }
        return made.value();
    });
}

}  // namespace

void RegisterAnimationResources() {
    // Scenes and templates name these components.
    ComponentTypeOf<Animator>();
    ComponentTypeOf<Animation>();
    ComponentTypeOf<PlayableDirector>();
    const ReadContext::AssetResolver resolve = &Resources::Resolve;
    RegisterJsonLoader<AnimationClip>(
        [resolve](const nlohmann::json& j, const std::string& file, const std::string& path) {
            // The empty path marks the document root, so error positions start at the top of the
            // file.
            auto clip = AnimationClipFromJson(j, file, "", resolve);
            // "Anim/pop" gives "pop". Without a slash rfind returns npos, and adding 1 wraps it to
            // 0, so the whole path becomes the name.
            if (clip && clip.value()->name.empty()) clip.value()->name = path.substr(path.rfind('/') + 1);
            return clip;
        });
    RegisterJsonLoader<AnimatorController>(
        [resolve](const nlohmann::json& j, const std::string& file, const std::string& path) {
            auto controller = AnimatorControllerFromJson(j, file, "", resolve);
            if (controller && controller.value()->name.empty())
                controller.value()->name = path.substr(path.rfind('/') + 1);
            return controller;
        });
    RegisterJsonLoader<TimelineAsset>(
        [resolve](const nlohmann::json& j, const std::string& file, const std::string& path) {
            auto timeline = TimelineAssetFromJson(j, file, "", resolve);
            if (timeline && timeline.value()->name.empty()) timeline.value()->name = path.substr(path.rfind('/') + 1);
            return timeline;
        });
}

}  // namespace engine
