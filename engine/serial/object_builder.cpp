/*
 * Builds trees of game objects from JSON descriptions. BuildInto creates an object or instantiates
 * a template, then applies its own keys, components, overrides and children in that order, calling
 * itself for templates and children. References to other objects are only queued while fields are
 * read, together with the JSON path they came from. ResolveReferences assigns them afterwards,
 * when the objects they name have been built; Abandon instead destroys the recorded roots and
 * drops the queue.
 */
#include "engine/serial/object_builder.h"

#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/serial/field_io.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/serial/type_registry.h"

namespace engine {
namespace {

// Counts children and templates alike, so a template that includes itself ends in an error instead
// of endless recursion. The top object has depth 0, and depth 64 is still accepted.
constexpr int kMaxTreeDepth = 64;

// One sink shared by all builders, created on first use. While it is empty, unresolved references
// are only logged.
std::function<void(const Error&)>& UnresolvedSink() {
    static std::function<void(const Error&)> sink;
    return sink;
}

// Only the z of fallbackZ is used, and only for a two-number list: [3, 4] with a fallback z of 7
// gives (3, 4, 7).
Result<Vector3> ReadVector3(const nlohmann::json& j, ReadContext& ctx, Vector3 fallbackZ) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        return ctx.MakeError("expected [x, y] or [x, y, z]");
    for (const auto& v : j)
        if (!v.is_number() || !std::isfinite(v.get<double>())) return ctx.MakeError("expected finite numbers");
    return Vector3{j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : fallbackZ.z};
}

// A leading '/' starts at the scene's roots, and so does any path when localRoot is null; other
// paths start at localRoot, where "" and "." mean the root itself. "/World/Door" looks for a root
// named "World", then for "Door" below it.
Object* FindByPath(GameObject* localRoot, std::string_view path) {
    bool absolute = !path.empty() && path.front() == '/';
    if (absolute) path.remove_prefix(1);
    if (localRoot && !absolute) {
        if (path.empty() || path == ".") return localRoot;
        Transform* t = localRoot->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // From the scene's roots, active or not (a loader resolves over what it built).
    size_t slash = path.find('/');
    // Without a slash, find returns npos and the whole path is the root's name.
    std::string_view first = path.substr(0, slash);
    for (const auto& o : Runtime::Get().objects()) {
        if (o->retired() || o->transform()->parent() || o->name() != first) continue;
        if (slash == std::string_view::npos) return o.get();
        // Roots may share a name, so one that lacks the rest of the path does not end the search.
        if (Transform* t = o->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

}  // namespace

void ObjectBuilder::SetUnresolvedReferenceSink(std::function<void(const Error&)> sink) {
    UnresolvedSink() = std::move(sink);
}

ObjectBuilder::ObjectBuilder(std::string file) {
    ctx_.file = std::move(file);
    ctx_.resolveAsset = &Resources::Resolve;
    // Captures this, so the builder must stay where it is while the context can call back. The
    // JSON path is turned into text now because ctx_.path has moved on by the time a reference is
    // resolved.
    ctx_.deferObjectRef = [this](std::string path, std::function<void(void*)> assign, std::type_index type) {
        refs_.push_back({std::move(path), std::move(assign), type, ctx_.path.ToString()});
    };
}

ObjectBuilder::~ObjectBuilder() = default;

Result<GameObject*> ObjectBuilder::Build(const nlohmann::json& description, Transform* parent) {
    return BuildInto(description, parent, 0);
}

Result<GameObject*> ObjectBuilder::BuildInto(const nlohmann::json& description, Transform* parent, int depth) {
    if (depth > kMaxTreeDepth) return ctx_.MakeError("objects nest too deep");
    if (!description.is_object()) return ctx_.MakeError("an object description must be a JSON object");

    GameObject* object = nullptr;
    if (auto it = description.find("template"); it != description.end()) {
        if (!it->is_string()) return ctx_.MakeError("\"template\" must be a resource path");
        auto t = Resources::TryLoad<ObjectTemplate>(it->get<std::string>());
        if (!t) return Error{ctx_.file, ctx_.path.ToString() + "/template", t.error().ToString()};
        // A nested template is built by its own builder so its paths stay local to it.
        ObjectBuilder inner(t.value()->file);
        // The depth carries over into the inner builder; starting again at 0 would let a chain of
        // templates escape the limit.
        auto sub = inner.BuildInto(t.value()->description, parent, depth + 1);
        if (!sub) {
            inner.Abandon();
            return sub.error();
        }
        // Done before this description's keys and children are applied, so a template's own
        // references see the template's names and cannot land on children added here.
        inner.ResolveReferences(sub.value());
        object = sub.value();
    } else {
        object = GameObject::CreateUnactivated("GameObject");
        if (parent) object->transform()->SetParent(parent, false);
    }
    // Recorded at once, so a failure further down can take the whole tree away.
    if (depth == 0) roots_.push_back(object);

    if (Status s = ApplyObjectKeys(object, description); !s) return s.error();
    if (auto it = description.find("components"); it != description.end()) {
        ReadContext::Scope scope(ctx_, "components");
        if (Status s = AddComponents(object, *it); !s) return s.error();
    }
    // Comes after the components, so an override can reach those added above as well as the
    // template's.
    if (auto it = description.find("overrides"); it != description.end()) {
        ReadContext::Scope scope(ctx_, "overrides");
        if (Status s = ApplyOverrides(object, *it); !s) return s.error();
    }
    if (auto it = description.find("children"); it != description.end()) {
        ReadContext::Scope scope(ctx_, "children");
        if (!it->is_array()) return ctx_.MakeError("\"children\" must be a list");
        for (size_t i = 0; i < it->size(); ++i) {
            ReadContext::Scope item(ctx_, i);
            // Children are added beside any the template brought; none is matched by name or
            // replaced.
            auto child = BuildInto((*it)[i], object->transform(), depth + 1);
            if (!child) return child.error();
        }
    }
    return object;
}

// Checks every key before changing the object, so a misspelt one fails with nothing applied. A key
// that is left out keeps what the template or the new object had. Keys handled in BuildInto, such
// as "children", must be in the list as well or they would be refused here.
Status ObjectBuilder::ApplyObjectKeys(GameObject* object, const nlohmann::json& d) {
    static const char* known[] = {"name",  "tag",   "layer",      "active",    "position", "rotation",
                                  "scale", "components", "children", "template", "overrides"};
    for (auto it = d.begin(); it != d.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) {
            ReadContext::Scope scope(ctx_, it.key());
            return ctx_.Fail("unknown key '" + it.key() + "' in an object description");
        }
    }
    // A missing key counts as success, and apply runs only for a string.
    auto stringKey = [&](const char* key, auto apply) -> Status {
        auto it = d.find(key);
        if (it == d.end()) return Ok{};
        ReadContext::Scope scope(ctx_, key);
        if (!it->is_string()) return ctx_.Fail("expected a string");
        apply(it->template get<std::string>());
        return Ok{};
    };
    if (Status s = stringKey("name", [&](std::string v) { object->SetName(std::move(v)); }); !s) return s;
    if (Status s = stringKey("tag", [&](std::string v) { object->SetTag(std::move(v)); }); !s) return s;
    if (auto it = d.find("layer"); it != d.end()) {
        ReadContext::Scope scope(ctx_, "layer");
        // Stays -1 for a value that is neither a string nor an integer, such as 2.5 or true, and
        // so fails the range check below.
        int layer = -1;
        if (it->is_string()) {
            layer = LayerMask::NameToLayer(it->get<std::string>());
            if (layer < 0) return ctx_.Fail("unknown layer '" + it->get<std::string>() + "'");
        } else if (it->is_number_integer()) {
            layer = it->get<int>();
        }
        if (layer < 0 || layer > 31) return ctx_.Fail("a layer is a name or a number 0..31");
        object->SetLayer(layer);
    }
    if (auto it = d.find("active"); it != d.end()) {
        ReadContext::Scope scope(ctx_, "active");
        if (!it->is_boolean()) return ctx_.Fail("expected true or false");
        object->SetActive(it->get<bool>());
    }
    Transform* t = object->transform();
    if (auto it = d.find("position"); it != d.end()) {
        ReadContext::Scope scope(ctx_, "position");
        // Two numbers keep the current z, so a template placed at z 5 stays there when only x and
        // y are given.
        auto v = ReadVector3(*it, ctx_, t->localPosition());
        if (!v) return v.error();
        t->SetLocalPosition(v.value());
    }
    if (auto it = d.find("rotation"); it != d.end()) {
        ReadContext::Scope scope(ctx_, "rotation");
        // A single number turns about z alone, in the same units as the list form.
        if (it->is_number()) {
            t->SetLocalRotation(Quaternion::Euler(0, 0, it->get<float>()));
        } else {
            auto v = ReadVector3(*it, ctx_, {});
            if (!v) return v.error();
            t->SetLocalRotation(Quaternion::Euler(v.value()));
        }
    }
    if (auto it = d.find("scale"); it != d.end()) {
        ReadContext::Scope scope(ctx_, "scale");
        // Unlike position, a missing z becomes 1 and not the current value: [2, 3] gives (2, 3,
        // 1).
        auto v = ReadVector3(*it, ctx_, {1, 1, 1});
        if (!v) return v.error();
        t->SetLocalScale(v.value());
    }
    return Ok{};
}

// Each entry is created, filled from its fields and only then added to the object. An error stops
// the list, but components added by earlier entries stay on the object.
Status ObjectBuilder::AddComponents(GameObject* object, const nlohmann::json& list) {
    if (!list.is_array()) return ctx_.Fail("\"components\" must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope item(ctx_, i);
        const auto& c = list[i];
        if (!c.is_object()) return ctx_.Fail("a component must be a JSON object");
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields") {
                ReadContext::Scope scope(ctx_, it.key());
                return ctx_.Fail("unknown key '" + it.key() + "' in a component");
            }
        auto typeIt = c.find("type");
        if (typeIt == c.end() || !typeIt->is_string()) return ctx_.Fail("a component needs a \"type\" name");
        const std::string typeName = typeIt->get<std::string>();
        const ComponentType* type = ComponentTypes::FindByName(typeName);
        // A type that is registered but has no create function is reported as unknown too.
        if (!type || !type->create) {
            ReadContext::Scope scope(ctx_, "type");
            return ctx_.Fail("unknown component type '" + typeName + "'");
        }
        // Owned here until it is added, so a failure while reading its fields destroys it and the
        // object never sees it.
        std::unique_ptr<Component> component = type->create();
        if (auto f = c.find("fields"); f != c.end()) {
            ReadContext::Scope scope(ctx_, "fields");
            const TypeInfo* info = TypeRegistry::FindByType(type->type);
            if (!info) return ctx_.Fail("component type '" + typeName + "' has no authored fields");
            // ReadFields takes a void pointer and cannot adjust it, so the Component pointer must
            // first become the address of the reflected type itself.
            void* self = info->fromObject ? info->fromObject(component.get()) : nullptr;
            if (!self) return ctx_.Fail("component type '" + typeName + "' is not reflected as a component");
            if (Status s = ReadFields(self, *info, *f, ctx_); !s) return s;
        }
        // Only ownership moves, not the component, so references queued while reading its fields
        // still point into it.
        Component* added = object->AddComponent(std::move(component), *type, false);
        if (auto e = c.find("enabled"); e != c.end()) {
            ReadContext::Scope scope(ctx_, "enabled");
            if (!e->is_boolean()) return ctx_.Fail("expected true or false");
            // For a component that is not a Behaviour the value is checked but changes nothing.
            if (auto* b = dynamic_cast<Behaviour*>(added)) b->SetEnabled(e->get<bool>());
        }
    }
    return Ok{};
}

// Overlays fields onto components the object already has: with speed 5 and health 10, an override
// of speed 8 leaves health at 10. Each entry is all or nothing by itself, so entries before a
// failing one remain applied.
Status ObjectBuilder::ApplyOverrides(GameObject* object, const nlohmann::json& overrides) {
    if (!overrides.is_object()) return ctx_.Fail("\"overrides\" maps component type names to fields");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        ReadContext::Scope scope(ctx_, it.key());
        Component* target = nullptr;
        // The first component with that type name is taken; a second one of the same type cannot
        // be reached from here.
        for (const auto& c : object->components())
            if (c->typeName() == it.key()) {
                target = c.get();
                break;
            }
        if (!target) return ctx_.Fail("the object has no component '" + it.key() + "' to override");
        const TypeInfo* info = TypeRegistry::FindByType(typeid(*target));
        if (!info || !info->fromObject) return ctx_.Fail("component type '" + it.key() + "' has no authored fields");
        // References read here join this builder's queue, so their paths start from this builder's
        // root and not the template's.
        if (Status s = ReadFields(info->fromObject(target), *info, it.value(), ctx_); !s) return s;
    }
    return Ok{};
}

Object* ObjectBuilder::PickTarget(GameObject* object, std::type_index type) const {
    if (type == typeid(GameObject)) return object;
    if (type == typeid(Transform)) return object->transform();
    for (const auto& c : object->components()) {
        const Component& component = *c;
        // Compares the component's actual class. An exact match wins over an earlier component
        // that merely derives from the wanted type, since those are tried only in the loop below.
        if (std::type_index(typeid(component)) == type) return c.get();
    }
    // A base class or interface: ask the reflected type (if any) which component is one.
    if (const TypeInfo* info = TypeRegistry::FindByType(type); info && info->fromObject)
        for (const auto& c : object->components())
            if (info->fromObject(c.get())) return c.get();
    return object;
}

// Call it after everything the references may name is built, and while the components holding them
// are alive, because assign writes into those. A null localRoot makes every path start at the
// scene's roots.
void ObjectBuilder::ResolveReferences(GameObject* localRoot) {
    for (auto& ref : refs_) {
        Object* found = FindByPath(localRoot, ref.path);
        // Casting null gives null, so a path that found nothing is caught by the same test.
        GameObject* go = dynamic_cast<GameObject*>(found);
        if (!go) {
            Log::Warning("{}: at {}: reference '{}' names no object; it stays empty", ctx_.file, ref.where, ref.path);
            if (UnresolvedSink())
                UnresolvedSink()(Error{ctx_.file, ref.where, "reference '" + ref.path + "' names no object"});
            // One unresolved reference is not a failure; the rest are still assigned.
            continue;
        }
        ref.assign(PickTarget(go, ref.type));
    }
    // Emptied so that a second call cannot write through the same references again.
    refs_.clear();
}

void ObjectBuilder::Abandon() {
    for (GameObject* root : roots_) DestroyImmediate(root);
    roots_.clear();
    // The queued references point into components of the destroyed objects, so they must not be
    // assigned later.
    refs_.clear();
}

}  // namespace engine
