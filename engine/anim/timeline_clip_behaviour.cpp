/*
 * Keeps a process-wide table of factories by name and turns a name plus JSON fields into a maker
 * of behaviours. The fields go through the factory once as a trial when the maker is requested,
 * and again each time the maker runs, so each copy is built fresh.
 */
#include "engine/anim/timeline_clip_behaviour.h"

#include <fmt/format.h>

#include <map>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

std::map<std::string, TimelineClipBehaviours::Factory, std::less<>>& factories() {
    // Built on first use, so names can be added during static initialisation, and never deleted.
    static auto* f = new std::map<std::string, TimelineClipBehaviours::Factory, std::less<>>();
    return *f;
}

}  // namespace

void TimelineClipBehaviours::Add(std::string_view name, Factory factory) {
    factories()[std::string(name)] = std::move(factory);
}

bool TimelineClipBehaviours::Has(std::string_view name) { return factories().find(name) != factories().end(); }

Result<TimelineClipBehaviours::Maker> TimelineClipBehaviours::MakerFor(std::string_view name,
                                                                       const nlohmann::json& fields,
                                                                       std::string_view file, std::string_view path) {
    auto it = factories().find(name);
    if (it == factories().end())
        return Error{std::string(file), std::string(path),
                     fmt::format("no timeline clip behaviour is registered as \"{}\"", name)};
    ReadContext ctx;
    ctx.file = std::string(file);
    ReadContext::Scope scope(ctx, "fields");
    auto trial = it->second(fields, ctx);
    if (!trial) {
        Error err = trial.error();
        // Puts the caller's path in front of the path the trial recorded below "fields".
        err.path = std::string(path) + err.path;
        return err;
    }
    Factory factory = it->second;
    std::string typeName(name);
    // Captures copies, so adding the name again later does not change makers already handed out.
    return Maker([factory, fields, typeName]() -> std::unique_ptr<TimelineClipBehaviour> {
        ReadContext again;
        auto made = factory(fields, again);
        if (!made) {
            Log::Error("timeline clip behaviour {}: {}", typeName, made.error().ToString());
            return nullptr;
        }
        return std::move(made.value());
    });
}

}  // namespace engine
