/*
 * Checks the content behind the multicolour item, its lightning and the colour-mix boost by
 * loading it and looking at the objects that come out, not at the JSON text. Each check takes a
 * resource path and returns a list of errors, empty when the content is in order.
 * AddBombContentRules hooks them into a ContentChecker as one rule, which matches a file to its
 * check by resource path and adds the errors to the shared problem list. The template checks build
 * objects in the engine's runtime, and the multicolour one also steps it by a frame.
 */
#include "tools/content_check/bomb_rules.h"

#include <filesystem>
#include <string_view>

#include <fmt/format.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/method_registry.h"
#include "engine/core/runtime.h"
#include "engine/render/blend_mode.h"
#include "engine/render/line_renderer.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_hittable.h"
#include "game/items/i_poolable_component.h"
#include "game/specials/bomb_explosion.h"
#include "game/specials/bomb_selection.h"
#include "game/specials/color_mix.h"
#include "game/specials/lightning.h"
#include "game/specials/multicolor.h"
#include "tools/content_check/content_check.h"

namespace tools {
namespace {

// Compared as whole strings with what ResourcePathIn returns, so folder and case must match the
// files on disk.
constexpr const char* kMulticolorTemplate = "templates/Multicolor";
constexpr const char* kLightningTemplate = "templates/Lightning";
constexpr const char* kColorMixTemplate = "templates/BoostColorMix";
constexpr const char* kColorMixController = "Animations/ColorMix";

// A fresh copy of a template, or the error that kept it from being made.
engine::Result<engine::GameObject*> Build(const std::string& resourcePath) {
    // Loading and building can fail separately; either error is passed on as it is.
    auto loaded = engine::Resources::TryLoad<engine::ObjectTemplate>(resourcePath);
    if (!loaded) return loaded.error();
    return engine::InstantiateTemplate(*loaded.value());
}

std::string FileOf(const std::string& resourcePath) {
    const std::string file = engine::Resources::Locate(resourcePath, ".json");
    // Errors should name a file, but when none is located the resource path is the best name there
    // is.
    return file.empty() ? resourcePath : file;
}

// The resource path of a content file ("templates/Multicolor" for .../templates/Multicolor.json)
// when it lies in `folder`, else "".
std::string ResourcePathIn(const std::string& file, const char* folder) {
    const std::filesystem::path p(file);
    // Only the folder directly above the file counts: templates/Multicolor.json matches
    // "templates", while templates/old/Multicolor.json gives "".
    if (p.parent_path().filename() != folder) return {};
    return (std::filesystem::path(folder) / p.stem()).generic_string();
}

// The errors are taken by value so that they can be moved into the problems. `kind` becomes the
// heading of each, in place of the one ClassifyProblem would pick.
void Report(std::vector<engine::Error> errors, const char* kind, std::vector<ContentProblem>& out) {
    for (auto& e : errors) out.push_back({kind, std::move(e)});
}

}  // namespace

// Looks at the components as built first, then puts the item into use and looks at its colours,
// because set-up code may change them.
std::vector<engine::Error> CheckMulticolorTemplate(const std::string& resourcePath) {
    const std::string file = FileOf(resourcePath);
    auto built = Build(resourcePath);
    if (!built) return {built.error()};
    engine::GameObject* item = built.value();
    std::vector<engine::Error> errors;
    auto* multicolor = item->GetComponent<game::Multicolor>();
    // Returns at once, since the checks below read fields of this component.
    if (!multicolor) return {{file, "/components", "the multicolour item carries no Multicolor"}};
    // Asking for the interface gives one hit behaviour. The cast yields null when that one is of
    // another class, even though the item does carry a Multicolor.
    if (dynamic_cast<game::Multicolor*>(item->GetComponent<game::IHittable>()) == nullptr)
        errors.push_back({file, "/components",
                          "Multicolor must come before every other hit behaviour (Item, ItemPhysicsManger): only "
                          "the first one of a multicolour item takes its hits"});
    if (!multicolor->LightningTemplate)
        errors.push_back({file, "/components", "Multicolor has no LightningTemplate: the sweep would draw no bolts"});
    // Handed out as the pool does, then a frame for its set-up (Start).
    item->SetActive(false);
    item->SetActive(true);
    // The item may have no poolable component; the frame and the colour check go ahead without it.
    if (auto* stamp = item->GetComponent<game::IPoolableComponent>()) stamp->SetupFromPool({0.0f, 0.0f});
    engine::Runtime::Get().Frame(1.0f / 60.0f);
    // Each coloured component is reported by itself, so one item can give several errors.
    for (const game::IColorableComponent* colour : item->GetComponentsInChildren<game::IColorableComponent>(true))
        if (colour->color != game::kNoColor)
            errors.push_back({file, "/components",
                              fmt::format("the multicolour item has colour {} once handed out and set up; it must "
                                          "keep {} (RandomColorOnAwake false)",
                                          colour->color, game::kNoColor)});
    return errors;
}

std::vector<engine::Error> CheckLightningTemplate(const std::string& resourcePath) {
    const std::string file = FileOf(resourcePath);
    auto built = Build(resourcePath);
    if (!built) return {built.error()};
    engine::GameObject* bolt = built.value();
    std::vector<engine::Error> errors;
    // Does not return, unlike the missing line below: the line can be checked without a Lightning,
    // but not without a LineRenderer.
    if (!bolt->GetComponent<game::Lightning>()) errors.push_back({file, "/components", "the bolt carries no Lightning"});
    auto* line = bolt->GetComponent<engine::LineRenderer>();
    if (!line) {
        errors.push_back({file, "/components", "the bolt carries no LineRenderer to draw it"});
        return errors;
    }
    // The count must equal the constant exactly; a longer line is reported as well as a shorter
    // one.
    if (line->positionCount() != game::Lightning::kPoints)
        errors.push_back({file, "/components", fmt::format("the bolt's line has {} points; it draws {}",
                                                           line->positionCount(), game::Lightning::kPoints)});
    if (line->blendMode != engine::BlendMode::Additive)
        errors.push_back({file, "/components", "the bolt's line is drawn additively (blendMode Additive)"});
    return errors;
}

// Covers the template itself and the two effects that ColorMix names by path, so a fault in an
// effect shows up when the colour-mix template is checked.
std::vector<engine::Error> CheckColorMixTemplate(const std::string& resourcePath) {
    const std::string file = FileOf(resourcePath);
    std::vector<engine::Error> errors;
    auto built = Build(resourcePath);
    if (!built) return {built.error()};
    if (!built.value()->GetComponent<game::ColorMix>())
        errors.push_back({file, "/components", "the colour-mix animation carries no ColorMix"});
    if (!built.value()->GetComponent<engine::Animator>())
        errors.push_back({file, "/components", "the colour-mix animation carries no Animator to play it"});
    // One row for each effect: where it is, how to recognise it, and what to call the marker in
    // the message. The lambdas capture nothing, which lets them convert to plain function
    // pointers.
    struct Effect {
        std::string_view path;
        bool (*marked)(const engine::GameObject&);
        const char* marker;
    };
    const Effect effects[] = {
        {game::ColorMix::kSelectionEffect,
         [](const engine::GameObject& o) { return o.GetComponent<game::BombSelection>() != nullptr; }, "BombSelection"},
        {game::ColorMix::kBoomEffect,
         [](const engine::GameObject& o) { return o.GetComponent<game::BombExplosion>() != nullptr; }, "BombExplosion"},
    };
    for (const Effect& effect : effects) {
        auto made = Build(std::string(effect.path));
        if (!made) {
            // An effect that cannot be built is reported against the colour-mix template, which
            // needs it. One that is built but lacks its marker is reported against its own file,
            // where the marker has to be added.
            errors.push_back({file, "/components",
                              fmt::format("ColorMix shows \"{}\": {}", effect.path, made.error().ToString())});
            continue;
        }
        if (!effect.marked(*made.value()))
            errors.push_back({FileOf(std::string(effect.path)), "/components",
                              fmt::format("the effect carries no {}", effect.marker)});
    }
    return errors;
}

// Compares names only and calls no event. The marker in the error is a path such as
// /states/2/clip/events/0/function, counted from 0.
std::vector<engine::Error> CheckColorMixController(const std::string& resourcePath) {
    const std::string file = FileOf(resourcePath);
    auto controller = engine::Resources::TryLoad<engine::AnimatorController>(resourcePath);
    if (!controller) return {controller.error()};
    std::vector<engine::Error> errors;
    const auto& states = controller.value()->states;
    for (size_t s = 0; s < states.size(); ++s) {
        // A state may have no clip, and then it has no events to check.
        if (!states[s].clip) continue;
        const auto& events = states[s].clip->events();
        for (size_t e = 0; e < events.size(); ++e)
            if (!engine::MethodRegistry::Has(typeid(game::ColorMix), events[e].function))
                errors.push_back({file, fmt::format("/states/{}/clip/events/{}/function", s, e),
                                  fmt::format("\"{}\" is no method of ColorMix", events[e].function)});
    }
    return errors;
}

// The checker calls its rules once for each file that passed its own check, so a template that
// does not load is reported there and does not reach these checks.
void AddBombContentRules(ContentChecker& checker) {
    checker.AddRule([](const std::string& file, const std::string& kind, std::vector<ContentProblem>& out) {
        // The kinds are the words ContentChecker passes to RunRules; other kinds, such as "scene"
        // or "asset", fall through.
        if (kind == "template") {
            const std::string path = ResourcePathIn(file, "templates");
            // Files in other folders have an empty path here and match none of the three.
            if (path == kMulticolorTemplate) Report(CheckMulticolorTemplate(path), "multicolour", out);
            if (path == kLightningTemplate) Report(CheckLightningTemplate(path), "lightning", out);
            if (path == kColorMixTemplate) Report(CheckColorMixTemplate(path), "colour mix", out);
        } else if (kind == "animation") {
            // Clips arrive as "animation" too, so the path is what picks out the one controller.
            if (ResourcePathIn(file, "Animations") == kColorMixController)
                Report(CheckColorMixController(kColorMixController), "colour mix", out);
        }
    });
}

}  // namespace tools
