/*
 * Keeps a process-wide table from behaviour names to factories and builds state behaviours from
 * controller entries. A factory gets the entry's fields and a read context, and its errors come
 * back with the entry's own path in front.
 */
#include "engine/anim/state_machine_behaviour.h"

#include <fmt/format.h>

#include <map>

namespace engine {
namespace {

std::map<std::string, StateMachineBehaviours::Factory, std::less<>>& factories() {
    // Built on first use and never deleted, so registering during static initialisation works in
    // any order. std::less<> lets find take a string_view without building a string.
    static auto* f = new std::map<std::string, StateMachineBehaviours::Factory, std::less<>>();
    return *f;
}

}  // namespace

void StateMachineBehaviours::Add(std::string_view name, Factory factory) {
    // Registering a name again replaces the earlier factory.
    factories()[std::string(name)] = std::move(factory);
}

bool StateMachineBehaviours::Has(std::string_view name) { return factories().find(name) != factories().end(); }

Result<std::unique_ptr<StateMachineBehaviour>> StateMachineBehaviours::Create(const StateBehaviourEntry& entry,
                                                                              std::string_view file,
                                                                              std::string_view path) {
    auto it = factories().find(entry.type);
    if (it == factories().end())
        return Error{std::string(file), std::string(path),
                     fmt::format("no state-machine behaviour is registered as \"{}\"", entry.type)};
    ReadContext ctx;
    ctx.file = std::string(file);
    ReadContext::Scope scope(ctx, "fields");
    auto made = it->second(entry.fields, ctx);
    if (!made) {
        Error err = made.error();
        err.path = std::string(path) + err.path;  // the reader only knew the path below the entry
        return err;
    }
    return made;
}

}  // namespace engine
