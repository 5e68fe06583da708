#include "game/items/object_pooler.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/serial/resources.h"
#include "game/items/i_poolable_component.h"

namespace game {
namespace {

// The tag a template gives its root object: its own "tag", or the tag of the template it is
// built on. Read from the description so growth knows an entry's tag before any copy exists.
std::string TemplateTag(const engine::ObjectTemplate& t) {
    const nlohmann::json* d = &t.description;
    std::vector<std::shared_ptr<engine::ObjectTemplate>> chain;  // keeps each description alive
    // Templates built on templates nest a few levels at most; the bound only stops a cycle.
    for (int depth = 0; depth < 16 && d->is_object(); ++depth) {
        if (auto tag = d->find("tag"); tag != d->end() && tag->is_string()) return tag->get<std::string>();
        auto from = d->find("template");
        if (from == d->end() || !from->is_string()) break;
        auto base = engine::Resources::Load<engine::ObjectTemplate>(from->get<std::string>());
        if (!base) break;
        chain.push_back(base);
        d = &base->description;
    }
    return "Untagged";
}

}  // namespace

void ObjectPooler::OnEnable() {
    LoadSettings();
    Instance = this;
}

void ObjectPooler::OnDestroy() {
    if (Instance.get() == this) Instance.Reset();
}

void ObjectPooler::LoadSettings() {
    loaded_ = true;
    sources_.clear();
    auto settings = engine::Resources::TryLoad<PoolerScriptable>(PoolerScriptable::kResourcePath);
    if (!settings) {
        PoolSettings.reset();
        itemsToPool.clear();
        engine::Log::Warning("ObjectPooler: no usable pool settings ({}); the pool stays empty",
                             settings.error().ToString());
        return;
    }
    PoolSettings = settings.value();
    itemsToPool = PoolSettings->itemsToPool;
    sources_.resize(itemsToPool.size());
    for (size_t i = 0; i < itemsToPool.size(); ++i) {
        const std::string& path = itemsToPool[i].objectToPool;
        if (path.empty()) {
            engine::Log::Warning("ObjectPooler: pool entry {} names no template; it is skipped", i);
            continue;
        }
        auto loaded = engine::Resources::TryLoad<engine::ObjectTemplate>(path);
        if (!loaded) {
            engine::Log::Warning("ObjectPooler: pool entry {} needs the template \"{}\" ({}); it is skipped", i, path,
                                 loaded.error().ToString());
            continue;
        }
        sources_[i].objectTemplate = loaded.value();
        sources_[i].tag = TemplateTag(*loaded.value());
    }
}

const std::string& ObjectPooler::EntryTag(size_t i) const {
    static const std::string none;
    return i < sources_.size() && sources_[i].objectTemplate ? sources_[i].tag : none;
}

void ObjectPooler::Start() {
    // Tools that load a scene to look at it (content checks) do not need a field's worth of
    // copies; requests still make them one by one.
    if (!engine::Application::isPlaying()) return;
    DropDestroyed();
    for (size_t i = 0; i < itemsToPool.size() && i < sources_.size(); ++i) {
        if (!sources_[i].objectTemplate) continue;
        // Copies already in the list with this tag (from an earlier request or another entry
        // of the same tag) count toward the amount.
        const std::string& tag = sources_[i].tag;
        auto have = std::count_if(pooledObjects.begin(), pooledObjects.end(),
                                  [&](const engine::Ref<engine::GameObject>& o) { return o && o->CompareTag(tag); });
        for (auto n = have; n < itemsToPool[i].amountToPool; ++n)
            if (!CreateCopy(i)) break;
    }
}

PooledObject ObjectPooler::GetPooledObject(std::string_view tag, bool active, bool canBeActive) {
    DropDestroyed();
    engine::GameObject* found = nullptr;
    for (const auto& ref : pooledObjects) {
        engine::GameObject* o = ref.get();
        // One marked for destruction still exists until the end of the frame, but is no
        // longer the pool's to give.
        if (!o || o->markedForDestroy()) continue;
        if ((!o->activeSelf() || canBeActive) && o->CompareTag(tag)) {
            found = o;
            break;
        }
    }
    if (!loaded_) LoadSettings();
    if (!found) {
        for (size_t i = 0; i < itemsToPool.size() && i < sources_.size(); ++i) {
            if (sources_[i].objectTemplate && sources_[i].tag == tag && itemsToPool[i].shouldExpand) {
                found = CreateCopy(i);
                break;
            }
        }
    }
    if (!found) {
        ReportFailedRequest(tag);
        return {};
    }
    auto* stamp = found->GetComponent<IPoolableComponent>();
    // Stamped before activation, so the copy's own OnEnable already sees its new life.
    if (stamp) stamp->BeginHandOut();
    found->SetActive(active);
    return PooledObject{found, stamp ? stamp->generation() : 0};
}

void ObjectPooler::ReportFailedRequest(std::string_view tag) {
    bool known = false;
    for (size_t i = 0; i < sources_.size(); ++i)
        known = known || (sources_[i].objectTemplate && sources_[i].tag == tag);
    if (known) {
        // Every copy in use and the entry may not grow: an expected limit, not a fault.
        engine::Log::Debug("ObjectPooler: every \"{}\" copy is in use", tag);
        return;
    }
    if (reportedTags_.insert(std::string(tag)).second)
        engine::Log::Warning("ObjectPooler: no pool entry has the tag \"{}\"; requests for it return none", tag);
}

void ObjectPooler::HideObjects(std::string_view tag) {
    for (engine::GameObject* o : engine::Runtime::Get().FindGameObjectsWithTag(tag)) o->SetActive(false);
}

void ObjectPooler::DestroyObjects() {
    std::vector<engine::Ref<engine::GameObject>> copies = std::move(pooledObjects);
    pooledObjects.clear();
    for (const auto& ref : copies)
        if (engine::GameObject* o = ref.get()) engine::DestroyImmediate(o);
}

engine::GameObject* ObjectPooler::CreateCopy(size_t entry) {
    Source& source = sources_[entry];
    engine::Transform* group = GroupFor(itemsToPool[entry].poolName);
    auto made = engine::InstantiateTemplate(*source.objectTemplate, group);
    if (!made) {
        // A template that cannot be built will not build next time either.
        engine::Log::Error("ObjectPooler: pool entry {} (\"{}\") cannot be built: {}; it is skipped", entry,
                           itemsToPool[entry].objectToPool, made.error().ToString());
        source.objectTemplate.reset();
        return nullptr;
    }
    engine::GameObject* copy = made.value();
    // Every copy carries the generation stamp, also templates that need no SetupFromPool.
    if (!copy->GetComponent<IPoolableComponent>()) copy->AddComponent<IPoolableComponent>();
    copy->SetActive(false);
    pooledObjects.emplace_back(copy);
    return copy;
}

engine::Transform* ObjectPooler::GroupFor(const std::string& poolName) {
    if (poolName.empty()) return transform();
    if (engine::GameObject* found = engine::Runtime::Get().Find(poolName)) return found->transform();
    engine::GameObject* group = engine::GameObject::Create(poolName);
    if (poolName != rootPoolName) group->transform()->SetParent(transform(), false);
    return group->transform();
}

void ObjectPooler::DropDestroyed() {
    std::erase_if(pooledObjects, [](const engine::Ref<engine::GameObject>& o) { return o == nullptr; });
}

}  // namespace game
