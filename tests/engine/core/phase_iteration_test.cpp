/*
 * Checks which components a frame phase still calls when the set changes while the phase is
 * running. Tickers log their callbacks into a shared list, and an Actor placed between two of them
 * makes a change from inside its own Update. Comparing the names logged in that frame and the next
 * shows whether the change reached components ahead of the loop and spared those behind it.
 * Further tests cover late starters, places in the order freed by destroyed components, and
 * changes made from Start and FixedUpdate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using testing_support::Calls;

namespace {

// Records "<object>.<callback>" for the per-frame callbacks and Start.
class Ticker : public Behaviour {
public:
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }

protected:
    void Note(const char* what) { Calls().push_back(gameObject()->name() + "." + what); }
};

// Sorts ahead of the plain Ticker, which declares no order.
struct EarlyTicker : Ticker {
    static constexpr int kExecutionOrder = -10;
};

// Runs `act` in its Update once, then ticks like the others.
class Actor : public Ticker {
public:
    std::function<void()> act;
    void Update() override {
        Ticker::Update();
        // The exchange empties act before the call, so the action runs only once even if it
        // throws. It also moves the running function out of the actor. The Update entry is already
        // logged by then.
        if (act) std::exchange(act, nullptr)();
    }
};

std::vector<std::string> Updates() {
    std::vector<std::string> out;
    // ".Update" is 7 characters long, so "A.Update" becomes "A". The dot keeps FixedUpdate and
    // LateUpdate out.
    for (const auto& c : Calls())
        if (c.ends_with(".Update")) out.push_back(c.substr(0, c.size() - 7));
    return out;
}

class PhaseIterationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
    }
    // A (before the actor), the actor X, B (after it), each started and ticking.
    void BuildRow() {
        // Creation order is call order among equals, so these three lines place X between A and B.
        // The frame of zero length then uses up every Start, and clearing the list leaves only
        // what the test causes.
        a = GameObject::Create("A")->AddComponent<Ticker>();
        x = GameObject::Create("X")->AddComponent<Actor>();
        b = GameObject::Create("B")->AddComponent<Ticker>();
        Step(1, 0.0f);
        Calls().clear();
    }
    // Plain pointers: once a test destroys one of these components its pointer must not be used
    // until BuildRow sets it again.
    Ticker* a = nullptr;
    Actor* x = nullptr;
    Ticker* b = nullptr;
};

// What one Update does to another component, and who gets Update in that frame and the next.
struct DuringUpdateCase {
    const char* name;
    bool onEarlier;  // the target runs before the actor (A) or after it (B)
    // Called from inside X's Update with A or B as its argument.
    std::function<void(Ticker*)> change;
    // Object names in call order, X included, as its own Update is logged before the change.
    std::vector<std::string> thisFrame;
    std::vector<std::string> nextFrame;
};

TEST_F(PhaseIterationTest, ChangesMadeDuringUpdateReachComponentsTheLoopHasNotCalledYetAndSpareThoseItHas) {
    // A component the loop has not reached loses its Update at once, as with {"A", "X"}. One
    // already called keeps its entry for this frame and is missing from the next.
    const std::vector<DuringUpdateCase> cases = {
        {"disable later", false, [](Ticker* t) { t->SetEnabled(false); }, {"A", "X"}, {"A", "X"}},
        {"disable earlier", true, [](Ticker* t) { t->SetEnabled(false); }, {"A", "X", "B"}, {"X", "B"}},
        {"deactivate later", false, [](Ticker* t) { t->gameObject()->SetActive(false); }, {"A", "X"}, {"A", "X"}},
        {"destroy now later", false, [](Ticker* t) { DestroyImmediate(t->gameObject()); }, {"A", "X"}, {"A", "X"}},
        {"destroy now earlier", true, [](Ticker* t) { DestroyImmediate(t); }, {"A", "X", "B"}, {"X", "B"}},
        // A marked object works until the destroy point of the frame.
        {"destroy later", false, [](Ticker* t) { Destroy(t->gameObject()); }, {"A", "X", "B"}, {"A", "X"}},
        {"disable and enable later", false,
         [](Ticker* t) {
             // Off and on again before the loop arrives must leave B with one place, neither
             // skipped nor called twice.
             t->SetEnabled(false);
             t->SetEnabled(true);
         },
         {"A", "X", "B"}, {"A", "X", "B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous row's objects, whose tickers would otherwise add entries to this
        // case.
        Runtime::Get().Reset();
        Calls().clear();
        BuildRow();
        Ticker* target = c.onEarlier ? a : b;
        // The row is captured by reference, which holds because the action runs within this pass
        // of the loop.
        x->act = [&c, target] { c.change(target); };
        Step(1, 0.0f);
        EXPECT_EQ(Updates(), c.thisFrame);
        Calls().clear();
        Step(1, 0.0f);
        EXPECT_EQ(Updates(), c.nextFrame);
    }
}

TEST_F(PhaseIterationTest, AComponentEnabledAgainDuringUpdateGetsItsUpdateInThatFrameWhenItRunsLater) {
    BuildRow();
    // B was already started in BuildRow, so enabling it again owes no Start, and its place is
    // still ahead of the loop when X acts.
    b->SetEnabled(false);
    x->act = [this] { b->SetEnabled(true); };
    Step(1, 0.0f);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"A", "X", "B"}));
}

TEST_F(PhaseIterationTest, ComponentsAddedOrFirstEnabledDuringUpdateStartAndUpdateFromTheNextFrame) {
    BuildRow();
    auto* never = GameObject::Create("N")->AddComponent<Ticker>();
    // Disabled before its first frame, N has never been started. That is what makes it wait a
    // frame, unlike B in the test above.
    never->SetEnabled(false);
    Step(1, 0.0f);
    Calls().clear();
    x->act = [never] {
        GameObject::Create("C")->AddComponent<Ticker>();
        never->SetEnabled(true);
    };
    Step(1, 0.0f);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"A", "X", "B"}));
    Calls().clear();
    Step(1, 0.0f);
    // N starts before C although the action creates C before it enables N, so creation order
    // decides and not the order of enabling.
    EXPECT_EQ(Calls().front(), "N.Start");
    EXPECT_EQ(Calls()[1], "C.Start");
    EXPECT_EQ(Updates(), (std::vector<std::string>{"A", "X", "B", "N", "C"}));
}

TEST_F(PhaseIterationTest, DisablingDuringFixedUpdateTakesEffectInThatFramesUpdateAndLateUpdate) {
    struct FixedActor : Ticker {
        Ticker* victim = nullptr;
        void FixedUpdate() override {
            Ticker::FixedUpdate();
            // V runs ahead of F, so it has already had its FixedUpdate when it is disabled and
            // misses only the later phases. The exchange limits this to one time.
            if (victim) std::exchange(victim, nullptr)->SetEnabled(false);
        }
    };
    auto* victim = GameObject::Create("V")->AddComponent<Ticker>();
    auto* actor = GameObject::Create("F")->AddComponent<FixedActor>();
    Step(1, 0.0f);
    Calls().clear();
    actor->victim = victim;
    Step(1, 0.02f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"V.FixedUpdate", "F.FixedUpdate", "F.Update", "F.LateUpdate"}));
}

// A component of a lower execution order started after others goes in front of them; the
// components it moved along still answer to being disabled and destroyed.
TEST_F(PhaseIterationTest, AnEarlyComponentStartedLaterRunsFirstAndThoseBehindItStillAnswerToChanges) {
    BuildRow();
    // Order -10 puts E in front of the three running components, so each of them moves back a
    // place.
    GameObject::Create("E")->AddComponent<EarlyTicker>();
    Step(1, 0.0f);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"E", "A", "X", "B"}));
    Calls().clear();
    // Both targets have moved, so these changes must follow the component and not the place it
    // used to hold.
    b->SetEnabled(false);
    DestroyImmediate(a);
    Step(1, 0.0f);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"E", "X"}));
}

// Destroyed components leave the phases at the frame's destroy point; components made after
// that take their places and must not inherit their state.
TEST_F(PhaseIterationTest, ComponentsMadeAfterOthersWereDestroyedRunInCreationOrderAndAnswerToChanges) {
    BuildRow();
    Destroy(a->gameObject());
    // X is disabled as well as destroyed, so a newcomer that inherited its state would wrongly
    // stay silent.
    x->SetEnabled(false);
    Destroy(x->gameObject());
    Step(1, 0.0f);
    auto* c = GameObject::Create("C")->AddComponent<Ticker>();
    auto* d = GameObject::Create("D")->AddComponent<Ticker>();
    Calls().clear();
    Step(1, 0.0f);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"B", "C", "D"}));
    Calls().clear();
    c->SetEnabled(false);
    Step(1, 0.0f);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"B", "D"}));
    Calls().clear();
    DestroyImmediate(d);
    // C has already been started, so it is back in the order as soon as the next frame runs.
    c->SetEnabled(true);
    Step(1, 0.0f);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"B", "C"}));
}

TEST_F(PhaseIterationTest, EachPhaseCallsOnlyTheComponentsWhoseTypeHandlesIt) {
    struct LateOnly : Behaviour {
        // Only LateUpdate is overridden, so L must be absent from the other phases. It was created
        // first and therefore comes before T in this one.
        void LateUpdate() override { Calls().push_back("L.LateUpdate"); }
    };
    GameObject::Create("L")->AddComponent<LateOnly>();
    GameObject::Create("T")->AddComponent<Ticker>();
    Step(1, 0.02f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"T.Start", "T.FixedUpdate", "T.Update", "L.LateUpdate",
                                                 "T.LateUpdate"}));
}

TEST_F(PhaseIterationTest, AComponentThatDisablesOrDestroysItselfInStartGetsNoUpdate) {
    struct ShyStart : Ticker {
        void Start() override {
            Ticker::Start();
            // Start runs ahead of Update in the same frame, so disabling here must already cancel
            // that frame's Update.
            SetEnabled(false);
        }
    };
    struct DoomedStart : Ticker {
        void Start() override {
            Ticker::Start();
            // This is the last statement, so nothing uses the component after it is destroyed.
            DestroyImmediate(this);
        }
    };
    auto* shy = GameObject::Create("S")->AddComponent<ShyStart>();
    GameObject::Create("D")->AddComponent<DoomedStart>();
    GameObject::Create("T")->AddComponent<Ticker>();
    Step(2, 0.0f);
    // One T for each of the two frames, with neither S nor D among them.
    EXPECT_EQ(Updates(), (std::vector<std::string>{"T", "T"}));
    Calls().clear();
    shy->SetEnabled(true);
    Step(1, 0.0f);
    // S comes back ahead of T, in the place its creation order gives it.
    EXPECT_EQ(Updates(), (std::vector<std::string>{"S", "T"}));
}

}  // namespace
