/*
 * Loads content files the way the engine does and gathers what goes wrong. Run walks the roots,
 * picks a check by a file's top folder, and then checks the scenes that the scene lists name. A
 * check adds at most one problem of its own and stops there; only a file that passes goes on to
 * the added rules, which may add more. The checks share the engine's global state (resource roots,
 * loaders, the reference sink, the runtime), so Run sets it up first and resets the runtime before
 * each item.
 */
#include "tools/content_check/content_check.h"

#include <algorithm>
#include <filesystem>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/timeline_asset.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/serial/field_io.h"
#include "engine/serial/object_builder.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/serial/type_registry.h"

namespace tools {
namespace fs = std::filesystem;

namespace {

// Content files by folder: reflected assets anywhere but these, templates (also the effects
// loaded by path under "Prefabs"), scenes, timelines and animations here.
bool IsIn(const fs::path& relative, const char* folder) {
    // Looks at the first part of the path only: scenes/a.json is in "scenes", old/scenes/a.json is
    // not.
    return !relative.empty() && relative.begin()->string() == folder;
}

std::vector<fs::path> JsonFilesUnder(const std::string& root) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The error code form does not throw: a root that cannot be opened gives no files, and an
    // error on the way ends the walk with those found so far.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& p = it->path();
        if (!it->is_regular_file() || p.extension() != ".json") continue;
        if (p.filename().string().front() == '.') continue;
        files.push_back(p);
    }
    // The directory walk has no fixed order; sorting makes the problems come out the same way on
    // each run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// Goes by the wording of the reason, and the first match wins, so the order of the tests matters:
// a reason with both "unknown field" and "no such" is an "unknown field". Rewording an engine
// message can move its problems to "bad value".
std::string ClassifyProblem(const engine::Error& error) {
    const std::string& r = error.reason;
    auto has = [&](const char* s) { return r.find(s) != std::string::npos; };
    if (has("malformed") || has("parse")) return "malformed JSON";
    if (has("unknown component type") || has("unknown asset type") || has("no reflected type")) return "unknown type";
    if (has("unknown field") || has("unknown key")) return "unknown field";
    if (has("names no object")) return "bad object path";
    if (has("no such") || has("cannot be loaded") || has("no loader")) return "missing resource";
    return "bad value";
}

ContentChecker::ContentChecker(std::vector<std::string> roots) : roots_(std::move(roots)) {}

std::vector<ContentProblem> ContentChecker::Run() {
    std::vector<ContentProblem> problems;
    engine::Resources::SetRoots(roots_);
    engine::InstallContentLoaders();
    if (sceneLoader_) engine::SceneManager::SetLoader(sceneLoader_);
    // Unresolved references come in through this sink, not through a check's return value, so a
    // file can have such problems and still pass its check.
    engine::ObjectBuilder::SetUnresolvedReferenceSink([&](const engine::Error& e) {
        problems.push_back({ClassifyProblem(e), e});
    });
    for (const auto& root : roots_) {
        for (const fs::path& file : JsonFilesUnder(root)) {
            fs::path relative = fs::relative(file, root);
            // Sprite sidecars are read by the sprite loader, which the asset check covers.
            if (IsIn(relative, "sprites") || IsIn(relative, "sounds") || IsIn(relative, "fonts")) continue;
            // Counted before the skip list is asked, so skipped scenes are in the number too.
            ++files_;
            engine::Runtime::Get().Reset();
            if (IsIn(relative, "scenes")) {
                // Scene names leave out the "scenes" folder: scenes/menu/Main.json is "menu/Main".
                std::string name = fs::relative(file, fs::path(root) / "scenes").replace_extension().generic_string();
                if (!Skipped(name)) CheckScene(name, file.string(), problems);
            } else if (IsIn(relative, "templates") || IsIn(relative, "Prefabs")) {
                // Resource paths keep their folder: templates/Multicolor.json is
                // "templates/Multicolor". The extension is replaced in `relative` itself, which is
                // not used again.
                std::string resourcePath = relative.replace_extension().generic_string();
                CheckTemplate(file.string(), resourcePath, problems);
            } else if (IsIn(relative, "Timelines")) {
                std::string resourcePath = relative.replace_extension().generic_string();
                CheckTimeline(file.string(), resourcePath, problems);
            } else if (IsIn(relative, "Animations")) {
                std::string resourcePath = relative.replace_extension().generic_string();
                CheckAnimation(file.string(), resourcePath, problems);
            } else {
                CheckAsset(file.string(), problems);
            }
        }
    }
    // Scenes that come from a list have no file of their own here, so they are labelled "scene"
    // and the name. The skip list is not asked for them.
    for (const auto& list : sceneLists_)
        for (const std::string& name : list()) {
            ++files_;
            engine::Runtime::Get().Reset();
            CheckScene(name, "scene " + name, problems);
        }
    // The sink holds a reference to the local `problems`, so it must be gone before this returns.
    engine::ObjectBuilder::SetUnresolvedReferenceSink(nullptr);
    engine::Runtime::Get().Reset();
    return problems;
}

// Reads the fields into a throwaway object of the type the file names, which tests them by the
// same reflection data that describes the type. The object is dropped at the end; only the
// problems remain.
void ContentChecker::CheckAsset(const std::string& file, std::vector<ContentProblem>& out) {
    auto json = engine::Resources::ReadJsonFile(file);
    if (!json) {
        out.push_back({ClassifyProblem(json.error()), json.error()});
        return;
    }
    const auto& j = json.value();
    // The order matters: the value must be an object before it is asked for a key, and the key
    // must exist before it is read from const JSON.
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        engine::Error e{file, "/type", "an asset needs a \"type\" name"};
        out.push_back({"unknown type", e});
        return;
    }
    const engine::TypeInfo* type = engine::TypeRegistry::FindByName(j["type"].get<std::string>());
    // A type can be registered without a way to create it; such a type cannot be an asset.
    if (!type || !type->create) {
        engine::Error e{file, "/type", "unknown asset type '" + j["type"].get<std::string>() + "'"};
        out.push_back({"unknown type", e});
        return;
    }
    // A misspelt "fields" would otherwise be taken for an asset with no fields and pass.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "type" && it.key() != "fields") {
            engine::Error e{file, "/" + it.key(), "unknown key (an asset has only \"type\" and \"fields\")"};
            out.push_back({"unknown field", e});
            return;
        }
    engine::ReadContext ctx;
    ctx.file = file;
    ctx.resolveAsset = &engine::Resources::Resolve;
    void* object = type->create();
    // A void pointer does not know how to delete its object, so the type's own destroy goes along;
    // it runs on each return below.
    std::shared_ptr<void> holder(object, type->destroy);
    static const nlohmann::json empty = nlohmann::json::object();
    // An asset may leave "fields" out and is then read as if it had an empty object. `empty` is
    // static and so outlives the reference.
    const nlohmann::json& fields = j.contains("fields") ? j["fields"] : empty;
    engine::ReadContext::Scope scope(ctx, "fields");
    if (engine::Status s = engine::ReadFields(object, *type, fields, ctx); !s) {
        out.push_back({ClassifyProblem(s.error()), s.error()});
        return;
    }
    RunRules(file, "asset", out);
}

void ContentChecker::CheckTemplate(const std::string& file, const std::string& resourcePath,
                                   std::vector<ContentProblem>& out) {
    auto t = engine::Resources::TryLoad<engine::ObjectTemplate>(resourcePath);
    if (!t) {
        out.push_back({ClassifyProblem(t.error()), t.error()});
        return;
    }
    // A template that loads may still fail to build, so one instance is made as well.
    auto built = engine::InstantiateTemplate(*t.value(), nullptr);
    if (!built) {
        out.push_back({ClassifyProblem(built.error()), built.error()});
        return;
    }
    // The built instance is not passed on; a rule that needs one builds its own.
    RunRules(file, "template", out);
}

void ContentChecker::CheckTimeline(const std::string& file, const std::string& resourcePath,
                                   std::vector<ContentProblem>& out) {
    // Timelines have a format of their own, read by the timeline loader (custom clip kinds
    // included), not reflected fields.
    auto timeline = engine::Resources::TryLoad<engine::TimelineAsset>(resourcePath);
    if (!timeline) {
        out.push_back({ClassifyProblem(timeline.error()), timeline.error()});
        return;
    }
    RunRules(file, "timeline", out);
}

void ContentChecker::CheckAnimation(const std::string& file, const std::string& resourcePath,
                                    std::vector<ContentProblem>& out) {
    // Animator controllers and clips are read by the animation loaders, by their "type".
    auto json = engine::Resources::ReadJsonFile(file);
    if (!json) {
        out.push_back({ClassifyProblem(json.error()), json.error()});
        return;
    }
    // Reading a key with a default throws on JSON that is not an object, hence the test. An array
    // ends up with an empty type and gets the error below.
    const std::string type = json.value().is_object() ? json.value().value("type", std::string()) : std::string();
    // An empty reason stands for success, so the branches only have to fill this in when something
    // fails.
    engine::Error err;
    if (type == "AnimatorController") {
        if (auto controller = engine::Resources::TryLoad<engine::AnimatorController>(resourcePath); !controller)
            err = controller.error();
    } else if (type == "AnimationClip") {
        if (auto clip = engine::Resources::TryLoad<engine::AnimationClip>(resourcePath); !clip) err = clip.error();
    } else {
        err = engine::Error{file, "/type", "an animation file is an \"AnimatorController\" or an \"AnimationClip\""};
    }
    if (!err.reason.empty()) {
        out.push_back({ClassifyProblem(err), err});
        return;
    }
    RunRules(file, "animation", out);
}

void ContentChecker::CheckScene(const std::string& name, const std::string& label, std::vector<ContentProblem>& out) {
    // Through the runtime, so the scene under test is the active scene and carries its name.
    engine::Status s = engine::Runtime::Get().LoadSceneNow(name);
    if (!s) {
        // A fault a rule has listed already (the game's loader refuses a level for the first
        // fault its data check finds) is one problem, not two.
        const auto same = [&](const ContentProblem& p) {
            // File, path and reason must all be equal; the same reason at another path is a
            // problem of its own.
            return p.error.file == s.error().file && p.error.path == s.error().path && p.error.reason == s.error().reason;
        };
        if (std::none_of(out.begin(), out.end(), same)) out.push_back({ClassifyProblem(s.error()), s.error()});
        return;
    }
    RunRules(label, "scene", out);
}

bool ContentChecker::Skipped(const std::string& sceneName) const {
    // Names are compared whole, with any subfolder: "menu/Main" is not skipped by an entry "Main".
    return std::find(skippedScenes_.begin(), skippedScenes_.end(), sceneName) != skippedScenes_.end();
}

void ContentChecker::RunRules(const std::string& file, const std::string& kind, std::vector<ContentProblem>& out) {
    // The rules share one list, so each can see what the checks and the rules before it have
    // added.
    for (const auto& rule : rules_) rule(file, kind, out);
}

}  // namespace tools
