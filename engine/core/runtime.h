#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callback_phase.h"
#include "engine/core/callback_registry.h"
#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace engine {

class Behaviour;

// Owns every game object and runs the frame contract: input (through the installed input
// system), Start, fixed steps, Update, routines, animation, LateUpdate, deferred destruction
// and scene loads, rendering, end of frame.
// One per process; tests call Reset() between cases.
class Runtime {
public:
    static Runtime& Get();

    // Start rounds (a Start that creates objects whose Start runs in a later round) and destroy
    // rounds (an OnDestroy that destroys more) one frame runs at most; what is left over waits
    // for the next frame, with one warning in the log.
    static constexpr int kMaxStartRounds = 16;
    static constexpr int kMaxDestroyRounds = 64;

    // Destroys every object (no callbacks), routine, timed call and scene; clears the clock.
    // Installed systems stay installed and hear OnReset. Only between frames: from inside one
    // it would free the component that is running (asserts).
    void Reset();

    // One frame with the given unscaled delta in seconds.
    void Frame(float unscaledDelta);
    // How far the frame's scaled time has run past the last fixed step, in steps (0..1): what
    // the fixed clock has yet to step. Drawing blends body poses by it.
    double fixedStepFraction() const;

    // Systems join the frame only by being added (each library's Install call does it); adding
    // one already added does nothing. They run in systemOrder() at each frame point.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    bool HasSystem(const EngineSystem* system) const;

    // --- objects ---
    GameObject* CreateObject(std::string name, bool activate);
    // Runs the engine registration, then Awake/OnEnable in (execution order, creation order)
    // for trees that were built unactivated (scene and template loading).
    void ActivateBuilt(const std::vector<GameObject*>& roots);
    void Destroy(Object* object, float delay);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* object);

    // Active objects in scene order (creation order).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <typename T>
    T* FindObjectOfType() const {
        for (const auto& o : objects_)
            if (o->activeInHierarchy() && !o->destroyed_)
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        FindObjectsOfType(out);
        return out;
    }
    // The same into a list the caller keeps (its room is reused: nothing is allocated once it
    // has held as many). The answer is kept until an object or component comes, goes, or is
    // activated or deactivated, so asking again in between walks nothing.
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& out) const {
        FoundCache<T>& cache = foundCache<T>;
        if (cache.runtime != this || cache.version != structureVersion_) {
            cache.found.clear();
            for (const auto& o : objects_)
                if (o->activeInHierarchy() && !o->destroyed_) o->AppendComponents(cache.found);
            cache.runtime = this;
            cache.version = structureVersion_;
        }
        out.assign(cache.found.begin(), cache.found.end());
    }

    // --- scenes ---
    Scene& activeScene() { return *activeScene_; }
    void RequestSceneLoad(std::string name) { pendingScene_ = std::move(name); }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    void SetSceneLoader(SceneManager::Loader loader) { sceneLoader_ = std::move(loader); }
    void SetFallbackScene(std::string name) { fallbackScene_ = std::move(name); }
    // Loads at once, between frames (start-up and tests). From inside the frame, or while a
    // load is under way, it would free the running component and asserts: game code calls
    // SceneManager::LoadScene, which loads at step 8.
    Status LoadSceneNow(const std::string& name);
    Event<const std::string&>& sceneLoaded() { return sceneLoaded_; }

    // --- timed calls ---
    void AddInvoke(Behaviour* owner, std::string key, std::function<void()> call, float delay, float repeat);
    void CancelInvokes(const Behaviour* owner, const std::string* key);
    bool HasInvoke(const Behaviour* owner, const std::string* key) const;

    // --- application ---
    void SendApplicationQuit();
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    // --- used by GameObject/Component ---
    void ActivateObject(GameObject* object);
    void DeactivateObject(GameObject* object);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c, bool stopRoutines);
    // Keeps a component its object has let go of (a replaced transform) until the end-of-frame
    // sweep, retired, so lists that still point at it skip it instead of reading freed memory.
    void DiscardReplaced(std::unique_ptr<Component> component);
    uint64_t NextSequence() { return ++sequence_; }
    // What FindObjectsOfType looks at changed: the object list, an object's activity or its
    // destruction, a component list or a component's destruction.
    static void NoteStructureChange() { ++structureVersion_; }
    // Calls f, catching and logging anything thrown with the component's name.
    template <typename F>
    static void SafeCall(Component* c, const char* what, F&& f) noexcept {
        try {
            f();
        } catch (...) {
            LogException(c, what);
        }
    }

    static void LogException(Component* c, const char* what) noexcept;

private:
    Runtime();

    void NotifySystems(void (EngineSystem::*hook)());
    void RunFrameSteps(float scaledDelta);
    void RunStarts();
    void RunFixedSteps(float scaledDelta);
    void RunPhase(CallbackPhase phase);
    void RunInvokes();
    void RunDestroys();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void RetireTree(GameObject* object);
    void SweepRetired();
    void LoadPendingScene();
    Status LoadScene(const std::string& name);
    void ActivateComponents(std::vector<Component*>& components);
    // Every change of whether a component takes part goes through these, so the callback
    // registry's copy of it stays exact.
    void SetEnableCalled(Component* c, bool value);
    void MarkDestroyed(Component* c);

    struct Invoke {
        Ref<Behaviour> owner;
        std::string key;
        std::function<void()> call;
        double due;
        float repeat;
        uint64_t order;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        double due;
    };

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Component>> orphanComponents_;  // removed components awaiting deletion
    // Started components that override a per-frame callback, per phase in (execution order,
    // creation order).
    CallbackRegistry callbacks_;
    std::vector<Component*> pendingStart_;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<Invoke> invokes_;
    std::vector<EngineSystem*> systems_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> dontDestroyScene_;
    std::string pendingScene_;
    SceneManager::Loader sceneLoader_;
    std::string fallbackScene_;
    Event<const std::string&> sceneLoaded_;
    double fixedAccumulator_ = 0;
    uint64_t sequence_ = 0;
    uint64_t invokeOrder_ = 0;
    bool retiredSweepNeeded_ = false;
    bool inFrame_ = false;
    bool loadingScene_ = false;         // inside LoadSceneNow: its unloading and building
    bool loadingPendingScene_ = false;  // step 8 is loading the scene asked for this frame
    // FindObjectsOfType's last answer for T and what it was found in.
    template <typename T>
    struct FoundCache {
        const Runtime* runtime = nullptr;
        uint64_t version = 0;
        std::vector<T*> found;
    };
    template <typename T>
    inline static FoundCache<T> foundCache;
    // Moves with every NoteStructureChange, in any runtime; never 0 once anything was made.
    inline static uint64_t structureVersion_ = 1;
    bool warnedStartLimit_ = false;     // once per Reset
    bool warnedDestroyLimit_ = false;
};

// Free functions game code calls by their short names.
inline void Destroy(Object* object, float delay = 0.0f) { Runtime::Get().Destroy(object, delay); }
inline void DestroyImmediate(Object* object) { Runtime::Get().DestroyImmediate(object); }
inline void DontDestroyOnLoad(GameObject* object) { Runtime::Get().DontDestroyOnLoad(object); }
template <typename T>
T* FindObjectOfType() { return Runtime::Get().FindObjectOfType<T>(); }
template <typename T>
std::vector<T*> FindObjectsOfType() { return Runtime::Get().FindObjectsOfType<T>(); }
template <typename T>
void FindObjectsOfType(std::vector<T*>& out) { Runtime::Get().FindObjectsOfType(out); }

}  // namespace engine
