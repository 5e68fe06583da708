/*
 * Drives the game frame in a fixed order of steps and owns the objects, from creation to the
 * freeing of their memory. Activation wakes and enables components and queues them for Start, and
 * only started components join the callback registry that the update phases run. Destroying marks
 * an object, runs its callbacks at step 8 and retires it; its memory goes later, in SweepRetired,
 * so bare pointers held during callbacks stay usable. Timed calls and scene loads are likewise
 * queued and carried out at their own step. The inFrame_ and loadingScene_ flags refuse calls that
 * would free a component still running.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <exception>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Order for Start and for waking built objects: lower executionOrder first, then lower sequence.
// Orders -10 and 0 run in that order whatever their sequences; two components of order 0 with
// sequences 4 and 9 run 4 first.
bool RunsBefore(const Component* a, const Component* b) {
    if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
    return a->sequence() < b->sequence();
}

// Pre-order walk of a subtree (the object, then its children in sibling order).
template <typename F>
void ForEachInTree(GameObject* root, F&& f) {
    // The object is visited before its children are copied, so what f does to its child list is
    // seen by the walk. The copy holds bare pointers, so f may retire objects but must not free
    // them.
    f(root);
    // Copy: callbacks may reparent children.
    std::vector<Transform*> children = root->transform()->children();
    for (Transform* child : children) ForEachInTree(child->gameObject(), f);
}

// Sets a flag for the length of a scope, and clears it however the scope is left.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    // The flag is cleared rather than set back to its former value, so scopes on one flag must not
    // nest.
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

Runtime& Runtime::Get() {
    // Never destroyed: objects must not outlive the handle table during static teardown.
    static Runtime* runtime = new Runtime();
    return *runtime;
}

// The second scene holds objects that survive loading. It is kept for good, while activeScene_ is
// replaced at each load and reset.
Runtime::Runtime() : activeScene_(std::make_unique<Scene>("")), dontDestroyScene_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

// Returns to an empty world without calling OnDisable or OnDestroy itself. Objects kept across
// scene loads go too; installed systems, the scene loader and the fallback scene stay.
void Runtime::Reset() {
    ASSERT(!inFrame_ && !loadingScene_,
           "Runtime::Reset from inside the frame (a callback, a routine, an OnDestroy) would free the component "
           "that is running: reset between frames, and load another scene with SceneManager::LoadScene");
    // Routines go while their owners still exist: freeing one counts down its owner's
    // routineCount_, and destructors in its frame may use objects.
    RoutineScheduler::Get().DestroyAll();
    invokes_.clear();
    delayedDestroy_.clear();
    pendingDestroy_.clear();
    pendingStart_.clear();
    callbacks_.Clear();
    // Child lists are emptied first, so none of them points at a freed object while objects_ is
    // being cleared.
    for (auto& o : objects_) o->transform_->children_.clear();
    objects_.clear();
    NoteStructureChange();
    orphanComponents_.clear();
    activeScene_ = std::make_unique<Scene>("");
    pendingScene_.clear();
    sceneLoaded_.Clear();
    fixedAccumulator_ = 0;
    Time::state() = Time::State{};
    retiredSweepNeeded_ = false;
    warnedStartLimit_ = false;
    warnedDestroyLimit_ = false;
    // Systems hear of the reset last, when the runtime's own state is already fresh.
    NotifySystems(&EngineSystem::OnReset);
}

void Runtime::AddSystem(EngineSystem* system) {
    // Adding a system twice has no effect. The stable sort below keeps systems of equal order in
    // the order they were added.
    if (HasSystem(system)) return;
    systems_.push_back(system);
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](auto* a, auto* b) { return a->systemOrder() < b->systemOrder(); });
}

void Runtime::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

bool Runtime::HasSystem(const EngineSystem* system) const {
    return std::find(systems_.begin(), systems_.end(), system) != systems_.end();
}

void Runtime::NotifySystems(void (EngineSystem::*hook)()) {
    // Indexed: a hook may install a system, which must not invalidate the walk.
    for (size_t i = 0; i < systems_.size(); ++i) (systems_[i]->*hook)();
}

// Call it only from within a catch block: the bare throw rethrows the exception being handled, and
// without one the program terminates. A null component is logged as "a component".
void Runtime::LogException(Component* c, const char* what) noexcept {
    std::string who = c && c->gameObject() ? fmt::format("{} on '{}'", c->typeName(), c->gameObject()->name())
                                           : std::string("a component");
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("exception in {} of {}: {}", what, who, e.what());
    } catch (...) {
        Log::Error("unknown exception in {} of {}", what, who);
    }
}

// --- the frame ----------------------------------------------------------------------------

void Runtime::Frame(float unscaledDelta) {
    ASSERT(!inFrame_, "Runtime::Frame from inside a frame: only the loop that owns the frames steps them");
    auto& t = Time::state();
    // The most time one frame may carry is what its fixed steps can work off. If a step were 0.02
    // s with at most 5 per frame, a stall of 0.5 s would count as 0.1 s.
    const float maxDelta = Time::kFixedDeltaTime * Time::kMaxFixedStepsPerFrame;
    float unscaled = std::clamp(unscaledDelta, 0.0f, maxDelta);
    // Capped again, because a timeScale above 1 can lift the clamped delta over the limit.
    float scaled = std::min(unscaled * t.timeScale, maxDelta);
    // The count goes up before any step runs, so routines that suspended in the last frame see a
    // later frame.
    ++t.frameCount;
    t.unscaledDeltaTime = unscaled;
    t.deltaTime = scaled;
    t.unscaledTime += unscaled;
    t.scaledTime += scaled;
    // This clock also adds the clamped delta, so it falls behind the wall clock when a frame
    // stalls.
    t.realtime += unscaled;
    const FlagScope frame(inFrame_);
    RunFrameSteps(scaled);
}

// The frame contract, step by step.
void Runtime::RunFrameSteps(float scaledDelta) {
    NotifySystems(&EngineSystem::OnFrameBegin);   // 1. events read, input for the frame fixed
    RunStarts();                                  // 2. Start before the first Update
    RunFixedSteps(scaledDelta);                   // 3. FixedUpdate, physics, fixed-step routines
    RunPhase(CallbackPhase::Update);              // 4. Update
    RoutineScheduler::Get().ResumeRoutineStep();  // 5. routines, then timed calls
    RunInvokes();
    NotifySystems(&EngineSystem::OnAnimate);      // 6. animators and tweens
    RunPhase(CallbackPhase::LateUpdate);          // 7. LateUpdate
    // Objects destroyed by the callbacks above stay alive through step 7 and go before drawing.
    // The scene load follows, with no callback of the old scene still on the stack.
    RunDestroys();                                // 8. deferred destruction, scene load
    LoadPendingScene();
    NotifySystems(&EngineSystem::OnRender);       // 9. visibility and drawing
    RoutineScheduler::Get().ResumeEndOfFrame();   // 10. end-of-frame routines, settings saved
    NotifySystems(&EngineSystem::OnEndOfFrame);
}

void Runtime::RunStarts() {
    // Start may create objects whose Start also belongs before this frame's first Update.
    for (int round = 0; round < kMaxStartRounds && !pendingStart_.empty(); ++round) {
        std::vector<Component*> batch;
        // The swap leaves an empty list for components enabled by a Start in this round; the next
        // round takes them.
        batch.swap(pendingStart_);
        std::stable_sort(batch.begin(), batch.end(), RunsBefore);
        for (Component* c : batch) {
            c->pendingStart_ = false;
            // A component may have been destroyed or disabled since it was queued. With
            // pendingStart_ already cleared, enabling it again queues it anew.
            if (c->destroyed_ || c->started_ || !c->enableCalled_) continue;
            // Set before the call, so a Start that disables and re-enables its own component does
            // not queue a second Start.
            c->started_ = true;
            SafeCall(c, "Start", [c] { c->Start(); });
            // Joining the registry only after Start is what keeps an update callback from running
            // before it.
            callbacks_.Add(c);
        }
    }
    // Left waiting, they start before their first Update in the next frame.
    if (pendingStart_.empty() || warnedStartLimit_) return;
    // Logged once until the next Reset, not in each frame that hits the limit.
    warnedStartLimit_ = true;
    Log::Warning("Start ran {} rounds in one frame (each Start creating objects that need a Start of their own); "
                 "the {} components still waiting start next frame",
                 kMaxStartRounds, pendingStart_.size());
}

void Runtime::RunPhase(CallbackPhase phase) { callbacks_.Run(phase); }

// Turns the frame's varying time into steps of equal length and carries the rest over. With a step
// of 0.02, 0.01 left over and a delta of 0.035, two steps run and 0.005 remains.
void Runtime::RunFixedSteps(float scaledDelta) {
    auto& t = Time::state();
    fixedAccumulator_ += scaledDelta;
    const double step = Time::kFixedDeltaTime;
    int steps = 0;
    // The tiny margin lets a step run when rounding leaves the sum a hair short of it. The
    // accumulator can then end slightly below zero.
    while (fixedAccumulator_ + 1e-9 >= step && steps < Time::kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        t.fixedTime += step;
        t.inFixedStep = true;
        RunPhase(CallbackPhase::FixedUpdate);
        NotifySystems(&EngineSystem::OnFixedStep);
        // Inside the loop, so routines waiting for a fixed step resume after each step, several
        // times in a frame if need be.
        RoutineScheduler::Get().ResumeAfterFixedStep();
        t.inFixedStep = false;
    }
    // When the step limit is reached, at most one step of backlog is kept, so a slow stretch does
    // not pile up work for later frames.
    if (steps == Time::kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, step);
}

// How far time has moved from the last fixed step towards the next: 0.005 left of a 0.02 step
// gives 0.25. The clamp covers a remainder slightly below zero.
double Runtime::fixedStepFraction() const {
    return std::clamp(fixedAccumulator_ / static_cast<double>(Time::kFixedDeltaTime), 0.0, 1.0);
}

// --- timed calls --------------------------------------------------------------------------

void Runtime::AddInvoke(Behaviour* owner, std::string key, std::function<void()> call, float delay, float repeat) {
    invokes_.push_back({Ref<Behaviour>(owner), std::move(key), std::move(call),
                        Time::state().scaledTime + std::max(0.0f, delay), repeat, ++invokeOrder_});
}

// A null key matches every queued call of the owner, as it does in HasInvoke.
void Runtime::CancelInvokes(const Behaviour* owner, const std::string* key) {
    std::erase_if(invokes_, [&](const Invoke& i) {
        return i.owner.get() == owner && (!key || i.key == *key);
    });
}

bool Runtime::HasInvoke(const Behaviour* owner, const std::string* key) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const Invoke& i) { return i.owner.get() == owner && (!key || i.key == *key); });
}

void Runtime::RunInvokes() {
    if (invokes_.empty()) return;
    const double now = Time::state().scaledTime;
    std::erase_if(invokes_, [](const Invoke& i) { return !i.owner; });
    // Due calls run in the order they fall due; a call may add or cancel others. The list of
    // due calls is kept between frames (a repeating call falls due every second of play), and
    // never used by two frames at once.
    static std::vector<Invoke> due;
    due.clear();
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (it->due <= now) {
            // Due calls leave invokes_ before any runs, so a call that adds another does not
            // disturb the loop below. An added call with no delay waits for the next frame.
            due.push_back(std::move(*it));
            it = invokes_.erase(it);
        } else {
            ++it;
        }
    }
    // No two calls share an order number, so a plain sort gives the stable order, without the
    // buffer a stable sort takes from the heap.
    std::sort(due.begin(), due.end(), [](const Invoke& a, const Invoke& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& call : due) {
        Behaviour* owner = call.owner.get();
        // An earlier call in this batch may have destroyed the owner.
        if (!owner) continue;
        SafeCall(owner, "a timed call", [&] { call.call(); });
        // The owner is checked again, since the call itself may have destroyed it.
        if (call.repeat > 0 && call.owner) {
            call.due += call.repeat;
            // Adding the interval keeps the rhythm, but missed turns are dropped rather than
            // caught up. With a repeat of 0.1, due 1.0 and now 1.35, 1.1 has already passed, so
            // the next turn is 1.45.
            if (call.due <= now) call.due = now + call.repeat;
            invokes_.push_back(std::move(call));
        }
    }
    // Releases what the finished calls had captured, while the list keeps its storage.
    due.clear();
}

// --- activation ---------------------------------------------------------------------------

GameObject* Runtime::CreateObject(std::string name, bool activate) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->sequence_ = NextSequence();
    raw->scene_ = activeScene_.get();
    auto transform = std::make_unique<Transform>();
    raw->Attach(std::move(transform), ComponentTypeOf<Transform>(), false);
    raw->building_ = !activate;
    objects_.push_back(std::move(object));
    NoteStructureChange();
    if (activate) {
        raw->activeInHierarchy_ = true;
        NoteStructureChange();
        ActivateObject(raw);
    }
    return raw;
}

// Does nothing unless the component is enabled itself, its object is active and it is not enabled
// yet, so repeated calls are harmless. The engine part comes up before OnEnable, which can then
// use it.
void Runtime::EnableComponent(Component* c) {
    if (c->enableCalled_ || c->destroyed_) return;
    GameObject* go = c->gameObject_;
    if (!go->activeInHierarchy_ || !c->enabledSelf()) return;
    if (!c->enabledInEngine_) {
        c->enabledInEngine_ = true;
        c->EngineEnable();
    }
    // Set before OnEnable, so enabling again from within it returns at once, and disabling from
    // within it gets its matching OnDisable.
    SetEnableCalled(c, true);
    SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
    // OnEnable may have disabled the component, so the flag is read again. The pendingStart_ flag
    // keeps a component from being queued twice.
    if (c->enableCalled_ && !c->started_ && !c->pendingStart_) {
        c->pendingStart_ = true;
        pendingStart_.push_back(c);
    }
}

// Mirrors EnableComponent: OnDisable runs while the engine part still works. With stopRoutines
// false, the behaviour's routines carry on although it is disabled.
void Runtime::DisableComponent(Component* c, bool stopRoutines) {
    if (c->enableCalled_) {
        SetEnableCalled(c, false);
        SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
    }
    // If OnDisable enabled the component again, its engine part is left running.
    if (c->enabledInEngine_ && !c->enableCalled_) {
        c->enabledInEngine_ = false;
        c->EngineDisable();
    }
    if (stopRoutines)
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            RoutineScheduler::Get().StopAll(b);
        }
}

// The flag changes only here, because the callback registry has to be synced each time; setting it
// directly would leave the registry out of step.
void Runtime::SetEnableCalled(Component* c, bool value) {
    c->enableCalled_ = value;
    callbacks_.Sync(c);
}

void Runtime::MarkDestroyed(Component* c) {
    c->destroyed_ = true;
    NoteStructureChange();
    callbacks_.Sync(c);
}

// Wakes and enables one component before moving on to the next, in the order given. A disabled
// component still gets its Awake, as only EnableComponent looks at enabledSelf.
void Runtime::ActivateComponents(std::vector<Component*>& components) {
    for (Component* c : components) {
        // Checked for each component in turn, because an earlier Awake or OnEnable may have
        // destroyed it or deactivated its object.
        if (c->destroyed_ || !c->gameObject_->activeInHierarchy_) continue;
        if (!c->awoken_) {
            // Set first, so Awake runs once even if it triggers another activation of its own
            // object.
            c->awoken_ = true;
            SafeCall(c, "Awake", [c] { c->Awake(); });
        }
        EnableComponent(c);
    }
}

void Runtime::ActivateObject(GameObject* object) {
    // Engine parts first so the game's Awake already sees bodies and renderers.
    for (auto& c : object->components_)
        if (!c->destroyed_ && c->enabledSelf() && !c->enabledInEngine_) {
            c->enabledInEngine_ = true;
            c->EngineEnable();
        }
    // Copied, since an Awake may add components and move the object's own list.
    std::vector<Component*> list;
    list.reserve(object->components_.size());
    for (auto& c : object->components_) list.push_back(c.get());
    ActivateComponents(list);
}

void Runtime::DeactivateObject(GameObject* object) {
    // Copy: OnDisable may add components.
    std::vector<Component*> list;
    for (auto& c : object->components_) list.push_back(c.get());
    for (Component* c : list) DisableComponent(c, true);
}

// Brings up whole trees built inactive, in three passes: active flags for all objects, then engine
// parts, then callbacks. The first Awake thus finds every object of the build with its flags set.
void Runtime::ActivateBuilt(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> all;
    for (GameObject* root : roots) {
        Transform* parent = root->transform_->parent_;
        bool parentActive = !parent || parent->gameObject()->activeInHierarchy_;
        ForEachInTree(root, [&](GameObject* o) {
            o->building_ = false;
            Transform* p = o->transform_->parent_;
            // Parents are visited before their children, so the flag above is already final. Under
            // an inactive parent, a child with activeSelf_ true still ends up inactive and is not
            // collected.
            bool above = (o == root) ? parentActive : p->gameObject()->activeInHierarchy_;
            o->activeInHierarchy_ = above && o->activeSelf_;
            NoteStructureChange();
            if (o->activeInHierarchy_) all.push_back(o);
        });
    }
    std::vector<Component*> components;
    for (GameObject* o : all)
        for (auto& c : o->components_) {
            if (c->enabledSelf() && !c->enabledInEngine_) {
                c->enabledInEngine_ = true;
                c->EngineEnable();
            }
            components.push_back(c.get());
        }
    // Sorted across all roots together, so executionOrder holds for the whole build and not just
    // within one object.
    std::stable_sort(components.begin(), components.end(), RunsBefore);
    ActivateComponents(components);
}

// --- destruction --------------------------------------------------------------------------

void Runtime::Destroy(Object* object, float delay) {
    if (!object || object->retired()) return;
    if (delay > 0) {
        delayedDestroy_.push_back({Ref<Object>(object), Time::state().scaledTime + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // A second request in the same frame would queue the object twice.
        if (go->markedForDestroy_) return;
        go->markedForDestroy_ = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->markedForDestroy_) return;
        c->markedForDestroy_ = true;
    }
    pendingDestroy_.emplace_back(object);
}

void Runtime::RunDestroys() {
    if (!delayedDestroy_.empty()) {
        const double now = Time::state().scaledTime;
        std::vector<DelayedDestroy> due;
        std::erase_if(delayedDestroy_, [&](DelayedDestroy& d) {
            if (!d.target) return true;
            if (d.due > now) return false;
            // Due entries are collected first and then passed to Destroy, which puts them on
            // pendingDestroy_ for the loop below to handle in this same frame.
            due.push_back(d);
            return true;
        });
        for (auto& d : due)
            if (Object* o = d.target.get()) Destroy(o, 0);
    }
    // OnDestroy may destroy more: loop until nothing is marked.
    for (int round = 0; round < kMaxDestroyRounds && !pendingDestroy_.empty(); ++round) {
        std::vector<Ref<Object>> batch;
        batch.swap(pendingDestroy_);
        for (auto& ref : batch) {
            Object* o = ref.get();
            // The object may be gone already, for instance when its parent was destroyed earlier
            // in the batch.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
    // Still marked, they are destroyed at step 8 of the next frame.
    if (!pendingDestroy_.empty() && !warnedDestroyLimit_) {
        warnedDestroyLimit_ = true;
        Log::Warning("destruction ran {} rounds in one frame (each OnDestroy destroying more); "
                     "the {} objects still marked are destroyed next frame",
                     kMaxDestroyRounds, pendingDestroy_.size());
    }
    SweepRetired();
}

// Runs the callbacks and retires the object before returning, but the memory stays until the next
// SweepRetired. A component may therefore destroy itself this way and return normally.
void Runtime::DestroyImmediate(Object* object) {
    if (!object || object->retired()) return;
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
}

// Works in passes over the subtree: OnDisable everywhere, then OnDestroy everywhere, then
// retiring. Only components that were awoken get OnDestroy.
void Runtime::DestroyNow(GameObject* object) {
    if (object->destroyed_) return;
    // Callbacks first, the whole subtree, while every object still works.
    ForEachInTree(object, [&](GameObject* o) {
        std::vector<Component*> list;
        for (auto& c : o->components_) list.push_back(c.get());
        for (Component* c : list) DisableComponent(c, true);
    });
    ForEachInTree(object, [&](GameObject* o) {
        // Indexed, with the size read each time, because an OnDestroy may add components to the
        // object.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->awoken_ && !c->destroyed_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    });
    // A callback may have destroyed this same object in a nested call, which has then retired the
    // tree.
    if (object->destroyed_) return;
    // Only the top object is unlinked, so a surviving parent no longer lists it. Its children stay
    // attached for RetireTree to find.
    object->transform_->RemoveFromParent();
    RetireTree(object);
}

void Runtime::RetireTree(GameObject* object) {
    ForEachInTree(object, [&](GameObject* o) {
        o->destroyed_ = true;
        NoteStructureChange();
        for (auto& c : o->components_) {
            MarkDestroyed(c.get());
            // Routines were stopped once when the component was disabled, but OnDisable or
            // OnDestroy may have started new ones.
            RoutineScheduler::Get().StopAll(dynamic_cast<Behaviour*>(c.get()));
            c->Retire();
        }
        o->Retire();
    });
    retiredSweepNeeded_ = true;
}

// Removes one component while its object lives on. As with objects, OnDisable comes first and
// OnDestroy only if the component was awoken.
void Runtime::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    ASSERT(c != c->gameObject_->transform_, "a Transform cannot be destroyed on its own: destroy its GameObject");
    DisableComponent(c, true);
    if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    MarkDestroyed(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        RoutineScheduler::Get().StopAll(b);
        CancelInvokes(b, nullptr);
    }
    c->Retire();
    auto& list = c->gameObject_->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            // Ownership moves to orphanComponents_ instead of ending here, since the component may
            // be the one whose method is running.
            orphanComponents_.push_back(std::move(*it));
            list.erase(it);
            NoteStructureChange();
            break;
        }
    retiredSweepNeeded_ = true;
}

// Takes a component that is no longer in its object's list and holds it until the sweep. No
// OnDisable or OnDestroy is called here.
void Runtime::DiscardReplaced(std::unique_ptr<Component> component) {
    MarkDestroyed(component.get());
    component->Retire();
    orphanComponents_.push_back(std::move(component));
    retiredSweepNeeded_ = true;
}

// Frees what was retired. It must run where no component code is on the stack, as at the end of
// step 8.
void Runtime::SweepRetired() {
    if (!retiredSweepNeeded_) return;
    retiredSweepNeeded_ = false;
    // The registry lets go of destroyed components before they are freed below.
    callbacks_.RemoveDestroyed();
    // This reads destroyed_ through bare pointers, so it has to come before the components are
    // freed.
    std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
    orphanComponents_.clear();
    std::erase_if(invokes_, [](const Invoke& i) { return !i.owner; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
    NoteStructureChange();
}

// Moves the whole tree to the scene that loading leaves alone. A child cannot be kept by itself,
// so its root is taken instead.
void Runtime::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object->transform_->root()->gameObject();
    if (root != object) Log::Warning("DontDestroyOnLoad only works for root objects; '{}' is kept with its root '{}'",
                                     object->name(), root->name());
    ForEachInTree(root, [&](GameObject* o) { o->scene_ = dontDestroyScene_.get(); });
}

// --- scenes -------------------------------------------------------------------------------

void Runtime::LoadPendingScene() {
    if (pendingScene_.empty()) return;
    std::string name = std::move(pendingScene_);
    // Emptied before the load, so a request made by a callback during the load is kept for the
    // next frame.
    pendingScene_.clear();
    const FlagScope step8(loadingPendingScene_);
    Status s = LoadSceneNow(name);
    if (s.ok()) return;
    Log::Error("scene '{}' could not be loaded: {}", name, s.error().ToString());
    // Without this check, a fallback scene that fails to load would be tried a second time.
    if (fallbackScene_.empty() || fallbackScene_ == name) return;
    Log::Info("loading '{}' instead", fallbackScene_);
    if (Status f = LoadSceneNow(fallbackScene_); !f.ok())
        Log::Error("scene '{}' could not be loaded either: {}", fallbackScene_, f.error().ToString());
}

Status Runtime::LoadSceneNow(const std::string& name) {
    // Step 8 loads the scene asked for this frame with nothing of the old scene running;
    // anywhere else in the frame the caller itself may be among what the load frees.
    ASSERT(!loadingScene_,
           "LoadSceneNow while a scene is loading (from an OnDestroy, Awake or OnEnable the load runs) would free "
           "the component that is running: call SceneManager::LoadScene, which loads at the end of the frame");
    ASSERT(!inFrame_ || loadingPendingScene_,
           "LoadSceneNow from inside the frame (a callback or a routine) would free the component that is "
           "running: call SceneManager::LoadScene, which loads at the end of the frame");
    const FlagScope loading(loadingScene_);
    return LoadScene(name);
}

// Unloads the old scene, then calls the loader. Systems are told first, while the old objects
// still exist.
Status Runtime::LoadScene(const std::string& name) {
    NotifySystems(&EngineSystem::OnSceneUnloading);
    Scene* old = activeScene_.get();
    std::vector<GameObject*> roots;
    // Roots are gathered before any is destroyed, because callbacks may create objects and move
    // objects_. Kept objects belong to the other scene and are left out.
    for (auto& o : objects_)
        if (o->scene_ == old && !o->destroyed_ && !o->transform_->parent_) roots.push_back(o.get());
    for (GameObject* root : roots) DestroyNow(root);
    SweepRetired();
    activeScene_ = std::make_unique<Scene>(name);
    // Objects that callbacks created in the old scene during unloading are taken over by the new
    // one.
    for (auto& o : objects_)
        if (o->scene_ == old) o->scene_ = activeScene_.get();
    // The old scene is gone by now, so on an error the new scene stays active and sceneLoaded_ is
    // not invoked.
    if (!sceneLoader_) return Error{name, "", "no scene loader is set"};
    Status status = sceneLoader_(name);
    if (status.ok()) sceneLoaded_.Invoke(name);
    return status;
}

// --- finding ------------------------------------------------------------------------------

GameObject* Runtime::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    bool rooted = path.front() == '/';
    if (rooted) path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->destroyed_ || !o->activeInHierarchy_ || o->name_ != first) continue;
        bool isRoot = !o->transform_->parent_;
        if (slash == std::string_view::npos) {
            if (!rooted || isRoot) return o.get();
            continue;
        }
        if (!isRoot) continue;
        Transform* t = o->transform_->Find(path.substr(slash + 1));
        // If the rest of the path is missing or inactive under this root, the search goes on to
        // another root of the same name.
        if (t && t->gameObject()->activeInHierarchy_) return t->gameObject();
    }
    return nullptr;
}

// Returns the first match in the order of objects_, or null; inactive objects are not found.
GameObject* Runtime::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Runtime::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

// --- application --------------------------------------------------------------------------

void Runtime::SendApplicationQuit() {
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->enableCalled_) SafeCall(c.get(), "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    // Systems are told after the components, so OnApplicationQuit runs before any system's OnQuit.
    NotifySystems(&EngineSystem::OnQuit);
}

void Runtime::SendApplicationPause(bool paused) {
    // Only enabled components are told, whether or not their Start has run yet.
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->enableCalled_) SafeCall(c.get(), "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void Runtime::SendApplicationFocus(bool focused) {
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->enableCalled_) SafeCall(c.get(), "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
}

// --- scene manager ------------------------------------------------------------------------

void SceneManager::LoadScene(std::string name) { Runtime::Get().RequestSceneLoad(std::move(name)); }
// The reference is good only until the next load or reset, which replaces the active scene.
Scene& SceneManager::GetActiveScene() { return Runtime::Get().activeScene(); }
void SceneManager::SetLoader(Loader loader) { Runtime::Get().SetSceneLoader(std::move(loader)); }
void SceneManager::SetFallbackScene(std::string name) { Runtime::Get().SetFallbackScene(std::move(name)); }
bool SceneManager::loadPending() { return Runtime::Get().sceneLoadPending(); }
Event<const std::string&>& SceneManager::sceneLoaded() { return Runtime::Get().sceneLoaded(); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : Runtime::Get().objects())
        if (o->scene() == this && !o->transform()->parent() && !o->retired()) out.push_back(o.get());
    return out;
}

}  // namespace engine
