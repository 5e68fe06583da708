/*
 * Pins down the order of component callbacks by comparing a shared list of "<object>.<callback>"
 * entries with the exact sequence expected. Recorder and the local types derived from it fill the
 * list as the engine calls them, while the tests drive the engine by creating, activating and
 * destroying objects and by stepping frames. Most tests clear the list after building their
 * objects, so that only the calls under test are compared. The later tests cover fixed-step
 * timing, lookups and reparenting.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using testing_support::Calls;

namespace {

// Records every callback as "<object>.<callback>".
class Recorder : public Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

protected:
    // Entries carry the object's name and not the component's, so two Recorders on one object
    // write identical text.
    void Note(const char* what) { Calls().push_back(gameObject()->name() + "." + what); }
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    // The list is cleared after the base set-up, so nothing logged before the test body can upset
    // the exact comparisons.
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
    }
};

// Picks entries by plain suffix and keeps their logged order. The leading dot matters: "Update"
// would also match "A.FixedUpdate" and "A.LateUpdate", while ".Update" matches neither. The size
// test comes first because the unsigned subtraction would wrap for an entry shorter than the
// suffix.
std::vector<std::string> Only(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& c : Calls())
        if (c.size() >= suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(c);
    return out;
}

TEST_F(LifecycleTest, AwakeAndOnEnableRunInsideAddComponentStartWaitsForTheFirstFrame) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    Calls().clear();
    // 0.02 s is one fixed interval, so a single FixedUpdate is due, and Start must come before
    // even that.
    Step(1, 0.02f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

// Recorder declares no order of its own; -10 puts this type ahead of it.
struct Early : Recorder {
    static constexpr int kExecutionOrder = -10;
};

TEST_F(LifecycleTest, BuiltTreesAwakeInExecutionOrderThenCreationOrder) {
    // CreateUnactivated and the false argument hold Awake back until ActivateBuilt, which can then
    // order the whole batch. B is made and listed second but wakes first because of its -10. Each
    // component gets Awake and OnEnable as a pair; the batch does not run every Awake first.
    GameObject* a = GameObject::CreateUnactivated("A");
    a->AddComponent(std::make_unique<Recorder>(), ComponentTypeOf<Recorder>(), false);
    GameObject* b = GameObject::CreateUnactivated("B");
    b->AddComponent(std::make_unique<Early>(), ComponentTypeOf<Early>(), false);
    Runtime::Get().ActivateBuilt({a, b});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"B.Awake", "B.OnEnable", "A.Awake", "A.OnEnable"}));
    Calls().clear();
    Step();
    EXPECT_EQ(Only("Start"), (std::vector<std::string>{"B.Start", "A.Start"}));
    EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"B.Update", "A.Update"}));
}

// Objects made in Awake join the same load; SetActive inside OnEnable and Destroy during Update
// take effect where the frame contract says.
TEST_F(LifecycleTest, ObjectsCreatedInAwakeSetActiveInOnEnableAndDestroyInUpdate) {
    struct Spawner : Recorder {
        void Awake() override {
            Recorder::Awake();
            // The child wakes completely inside this call, so its Awake and OnEnable land between
            // the spawner's own two.
            GameObject::Create("Child")->AddComponent<Recorder>();
        }
    };
    struct SelfHider : Recorder {
        void OnEnable() override {
            Recorder::OnEnable();
            hidden = GameObject::Create("Hidden");
            hidden->AddComponent<Recorder>();
            // Switched off before its first frame, the object gets OnEnable and OnDisable but no
            // Start.
            hidden->SetActive(false);
        }
        GameObject* hidden = nullptr;
    };
    struct Killer : Recorder {
        void Update() override {
            Recorder::Update();
            // The Ref reads as null once the victim is gone, so the next frame's Update does
            // nothing here.
            if (victim) Destroy(victim.get());
        }
        Ref<GameObject> victim;
    };

    GameObject::Create("S")->AddComponent<Spawner>();
    GameObject::Create("H")->AddComponent<SelfHider>();
    GameObject* victim = GameObject::Create("V");
    victim->AddComponent<Recorder>();
    Ref<GameObject> victimRef(victim);
    // AddComponent returns after Awake and OnEnable, so the victim is set too late for those but
    // in time for the first Update.
    GameObject::Create("K")->AddComponent<Killer>()->victim = victimRef;

    EXPECT_EQ(Calls(), (std::vector<std::string>{"S.Awake", "Child.Awake", "Child.OnEnable", "S.OnEnable",
                                                 "H.Awake", "H.OnEnable", "Hidden.Awake", "Hidden.OnEnable",
                                                 "Hidden.OnDisable", "V.Awake", "V.OnEnable", "K.Awake",
                                                 "K.OnEnable"}));
    Calls().clear();
    Step(1, 0.0f);
    // The victim keeps working for the rest of the frame and goes at the destroy point.
    auto calls = Calls();
    // Gives the index of the first match, or the list size when the entry is absent.
    auto pos = [&](const std::string& s) { return std::find(calls.begin(), calls.end(), s) - calls.begin(); };
    EXPECT_LT(pos("V.LateUpdate"), pos("V.OnDisable"));
    EXPECT_LT(pos("V.OnDisable"), pos("V.OnDestroy"));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Hidden.Start"), 0);
    Calls().clear();
    Step(1, 0.0f);
    EXPECT_TRUE(Only("V.Update").empty());
    EXPECT_TRUE(victimRef == nullptr);
}

TEST_F(LifecycleTest, AddComponentInsideAwakeRunsTheNewComponentsAwakeAtOnce) {
    struct Adder : Recorder {
        void Awake() override {
            Recorder::Awake();
            // The new component's Awake and OnEnable finish before AddComponent returns, which
            // "after add" marks. The adder's own OnEnable comes last because its Awake has to
            // return first.
            gameObject()->AddComponent<Recorder>();
            Calls().push_back("after add");
        }
    };
    GameObject::Create("A")->AddComponent<Adder>();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Awake", "A.Awake", "A.OnEnable", "after add", "A.OnEnable"}));
}

TEST_F(LifecycleTest, StartIsNeverCalledForADisabledComponentUntilItIsEnabled) {
    GameObject* a = GameObject::Create("A");
    auto* r = a->AddComponent<Recorder>();
    // Awake and OnEnable have already run, so only Start is still owed. It stays pending through
    // the three frames and is paid in the first frame after enabling.
    r->SetEnabled(false);
    Calls().clear();
    Step(3);
    EXPECT_TRUE(Calls().empty());
    r->SetEnabled(true);
    // A frame of zero length runs no FixedUpdate, which keeps the expected list short.
    Step(1, 0.0f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, SetActiveRunsOnDisableAndOnEnableOfTheSubtreeInsideTheCallAndOnlyOnce) {
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Recorder>();
    GameObject* child = GameObject::Create("C");
    child->AddComponent<Recorder>();
    child->transform()->SetParent(parent->transform());
    Calls().clear();
    // The parent is called before the child in both directions. The child's own flag is left
    // alone, which is why activeSelf stays true while activeInHierarchy turns false.
    parent->SetActive(false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"P.OnDisable", "C.OnDisable"}));
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    Calls().clear();
    parent->SetActive(true);
    // The repeated call changes no state, so it must not produce a second OnEnable.
    parent->SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"P.OnEnable", "C.OnEnable"}));
}

TEST_F(LifecycleTest, AwakeWaitsUntilTheObjectIsFirstActiveAndRunsEvenForADisabledComponent) {
    GameObject* a = GameObject::CreateUnactivated("A");
    // The object is inactive when the batch is activated, which postpones Awake to the first
    // SetActive(true). The component is disabled by then, so it gets Awake without OnEnable.
    a->SetActive(false);
    auto* r = static_cast<Recorder*>(a->AddComponent(std::make_unique<Recorder>(), ComponentTypeOf<Recorder>(), false));
    r->SetEnabled(false);
    Runtime::Get().ActivateBuilt({a});
    EXPECT_TRUE(Calls().empty());
    a->SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Awake"}));
}

TEST_F(LifecycleTest, AnExceptionInOneUpdateIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Recorder {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("T")->AddComponent<Thrower>();
    GameObject::Create("A")->AddComponent<Recorder>();
    LogCapture log;
    Calls().clear();
    Step(2, 0.0f);
    // One message for each of the two frames shows that a component which throws is called again
    // in the next frame. The text must name both the callback and the object.
    EXPECT_EQ(log.Count("boom"), 2);
    EXPECT_TRUE(log.Contains("Update"));
    EXPECT_TRUE(log.Contains("'T'"));
    EXPECT_EQ(Only("A.Update").size(), 2u);
}

TEST_F(LifecycleTest, DestroyingTwiceIsHarmlessAndDestroyImmediateNullsRefsAtOnce) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    Ref<GameObject> ref(a);
    // Destroy only marks the object, so a second mark must not lead to a second OnDestroy.
    Destroy(a);
    Destroy(a);
    EXPECT_TRUE(ref);  // still works until the destroy point
    Step(1, 0.0f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Only("OnDestroy").size(), 1u);

    GameObject* b = GameObject::Create("B");
    auto* rb = b->AddComponent<Recorder>();
    Ref<Recorder> refComponent(rb);
    // Destroying the object also clears references to its components, with no frame stepped.
    DestroyImmediate(b);
    EXPECT_FALSE(refComponent);
}

TEST_F(LifecycleTest, FixedUpdateRunsEveryFiftiethOfASecondWithAtMostEightStepsAFrame) {
    GameObject::Create("A")->AddComponent<Recorder>();
    // Gets Start out of the way without adding any time towards the fixed steps.
    Step(1, 0.0f);
    Calls().clear();
    // 0.05 / 0.02 = 2.5, so two steps run and half an interval is left over.
    Step(1, 0.05f);
    EXPECT_EQ(Only("FixedUpdate").size(), 2u);
    Calls().clear();
    // One second would need 50 steps, and the limit allows 8.
    Step(1, 1.0f);
    EXPECT_EQ(Only("FixedUpdate").size(), 8u);
    Calls().clear();
    // Fixed steps follow scaled time and stop, while Update still runs each frame. The empty
    // result also shows that the steps cut off by the limit are dropped, not caught up later.
    Time::SetTimeScale(0.0f);
    Step(5, 0.1f);
    EXPECT_TRUE(Only("FixedUpdate").empty());
    EXPECT_EQ(Only("A.Update").size(), 5u);
}

TEST_F(LifecycleTest, FindRulesRootsActiveOnlyChildPathsFindInactiveChildren) {
    GameObject* root = GameObject::Create("LevelUI");
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->transform()->SetParent(root->transform());
    GameObject* prePlay = GameObject::Create("PrePlay");
    prePlay->transform()->SetParent(canvas->transform());
    prePlay->SetActive(false);

    // The runtime lookup takes a path from a root or a bare name of a nested object, and skips
    // inactive objects. The transform lookup takes a path relative to itself and does find
    // inactive children.
    EXPECT_EQ(Runtime::Get().Find("LevelUI/Canvas"), canvas);
    EXPECT_EQ(Runtime::Get().Find("Canvas"), canvas);
    EXPECT_EQ(Runtime::Get().Find("LevelUI/Canvas/PrePlay"), nullptr);
    EXPECT_EQ(root->transform()->Find("Canvas/PrePlay"), prePlay->transform());
    EXPECT_EQ(root->transform()->Find("Canvas/Missing"), nullptr);
    root->SetActive(false);
    EXPECT_EQ(Runtime::Get().Find("LevelUI"), nullptr);
}

TEST_F(LifecycleTest, FindObjectsOfTypeReturnsActiveObjectsInCreationOrder) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Recorder>();
    GameObject* c = GameObject::Create("C");
    c->AddComponent<Recorder>();
    b->SetActive(false);
    // A walk down the tree would now meet C before A, so finding A first shows that creation order
    // decides.
    a->transform()->SetParent(c->transform());
    auto found = FindObjectsOfType<Recorder>();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject(), a);
    EXPECT_EQ(found[1]->gameObject(), c);
}

TEST_F(LifecycleTest, SetParentKeepsTheWorldPoseWhenAsked) {
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 1});
    GameObject* child = GameObject::Create("C");
    child->transform()->SetPosition({12, 4, 0});
    // Keeping the world pose means solving for the local one: (12 - 10) / 2 = 1 for x and 4 / 2 =
    // 2 for y. With false the local 1 is kept instead, and the world x becomes 10 + 1 * 2 = 12.
    child->transform()->SetParent(parent->transform(), true);
    EXPECT_NEAR(child->transform()->position().x, 12, 1e-5);
    EXPECT_NEAR(child->transform()->localPosition().x, 1, 1e-5);
    EXPECT_NEAR(child->transform()->localPosition().y, 2, 1e-5);
    GameObject* other = GameObject::Create("O");
    other->transform()->SetLocalPosition({1, 1, 0});
    other->transform()->SetParent(parent->transform(), false);
    EXPECT_NEAR(other->transform()->position().x, 12, 1e-5);
}

}  // namespace
