/*
 * Drives state-machine controllers written as JSON and checks what the animator does frame by
 * frame. A controller is parsed, assigned to an animator on a new object, and stepped in frames of
 * 1/16 s while tests set parameters between frames. Results are read from the state info, from the
 * x position that each state's clip holds at its own value, and from a shared call list that
 * records events and state callbacks in order. The final test feeds broken controllers to the
 * parser.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/state_machine_behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "tests/engine/anim/anim_test_support.h"

using namespace engine;
using nlohmann::json;

namespace {

// Writes "<enter|exit> <state>@<frame>" to the call list.
class StateLogger : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator&, const AnimatorStateInfo& state, int) override { Note("enter", state); }
    void OnStateExit(Animator&, const AnimatorStateInfo& state, int) override { Note("exit", state); }

private:
    static void Note(const char* what, const AnimatorStateInfo& state) {
        // The frame number goes into the entry, so one list comparison checks both the order of
        // the callbacks and when they came.
        testing_support::Calls().push_back(std::string(what) + " " + std::string(state.name) + "@" +
                                           std::to_string(Time::frameCount()));
    }
};

// Hands its animator another controller from inside its own exit callback, then still uses itself.
class Swapper : public StateMachineBehaviour {
public:
    // Static because instances are created by the controller loader from a registered name, which
    // leaves a test no object to hand the controller to.
    static inline std::shared_ptr<AnimatorController> next;
    void OnStateExit(Animator& animator, const AnimatorStateInfo&, int) override {
        // This assignment may drop the last reference to the controller that brought this
        // behaviour in. The instance must nevertheless stay alive until the callback returns, as
        // the lines below still use its member.
        animator.runtimeAnimatorController = next;
        animator.GetCurrentStateInfo();  // starts the new controller at once
        ++exits;
        testing_support::Calls().push_back("swapped " + std::to_string(exits));
    }
    int exits = 0;
};

// A clip that holds localPosition.x at one value for `length` seconds.
json Hold(float x, float length, bool loop, json events = json::array()) {
    // In these nested braces, a list made up of pairs that start with a string becomes an object,
    // and other lists become arrays; the extra brace level around a single object is what makes it
    // a one-element array. Two keys of equal value with flat tangents keep x constant, so x tells
    // which state is showing.
    return {{"length", length},
            {"wrapMode", loop ? "Loop" : "Once"},
            {"curves",
             {{{"type", "Transform"},
               {"property", "localPosition.x"},
               {"curve", {{"keys", {{0, x, 0, 0}, {length, x, 0, 0}}}}}}}},
            {"events", std::move(events)}};
}

// Many expectations here count steps by hand and compare normalizedTime exactly. A different kStep
// would move the frame numbers and could bring in rounding.
class AnimatorTest : public anim_test::AnimTest {
protected:
    // Frames of 1/16 s, exact in binary.
    static constexpr float kStep = 0.0625f;

    void SetUp() override {
        AnimTest::SetUp();
        // Controllers name behaviours as strings, so both must be registered before a test parses
        // one.
        StateMachineBehaviours::Register<StateLogger>("StateLogger");
        StateMachineBehaviours::Register<Swapper>("Swapper");
    }

    std::shared_ptr<AnimatorController> Controller(const json& j) {
        // A failure is recorded without stopping, because ASSERT cannot be used in a function that
        // returns a value. The caller then gets a null controller.
        auto c = AnimatorControllerFromJson(j, "test.json");
        EXPECT_TRUE(c.ok()) << (c.ok() ? "" : c.error().ToString());
        return c.ok() ? c.value() : nullptr;
    }

    Animator* MakeAnimator(const json& controller) {
        // object_ is replaced on each call, so x() reads the object made last.
        object_ = GameObject::Create("Hero");
        object_->AddComponent<anim_test::Receiver>();
        auto* animator = object_->AddComponent<Animator>();
        animator->runtimeAnimatorController = Controller(controller);
        return animator;
    }

    float x() const { return object_->transform()->localPosition().x; }
    void Frames(int n) { Step(n, kStep); }

    GameObject* object_ = nullptr;
};

// Idle loops; the Pop trigger plays Pop (0.5 s, events at 0.25 and at its end), which goes
// back to Idle at its exit time.
json PopController() {
    // No start state is named, and the tests find the first one listed, Idle, playing. Exit times
    // count in lengths of the state, so 1.0 on Pop means 0.5 s or 8 steps. Neither transition has
    // a duration, so the states switch within one frame without a blend.
    return {{"parameters", {{{"name", "Pop"}, {"type", "Trigger"}}}},
            {"states",
             {{{"name", "Idle"}, {"clip", Hold(0, 1, true)}, {"behaviours", {"StateLogger"}}},
              {{"name", "Pop"},
               {"clip", Hold(1, 0.5f, false,
                             {{{"time", 0.25}, {"function", "Count"}, {"argument", 7}},
                              {{"time", 0.5}, {"function", "Say"}, {"argument", "done"}}})},
               {"behaviours", {"StateLogger"}}}}},
            {"transitions",
             {{{"from", "Idle"}, {"to", "Pop"}, {"conditions", {{{"parameter", "Pop"}, {"mode", "If"}}}}},
              {{"from", "Pop"}, {"to", "Idle"}, {"exitTime", 1.0}}}}};
}

TEST_F(AnimatorTest, TriggerTransitionAndEventsHappenInOrder) {
    Animator* animator = MakeAnimator(PopController());
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    EXPECT_EQ(x(), 0.0f);

    // Set between frames, so the animator sees it in its next step.
    animator->SetTrigger("Pop");
    Frames(1);  // frame 3: the trigger is taken
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Pop"));
    EXPECT_EQ(x(), 1.0f) << "the new state is on screen in the frame it was entered";
    Frames(10);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    EXPECT_EQ(x(), 0.0f);

    // Pop entered in frame 3 steps from frame 4: 0.25 s is 4 steps in (frame 7), its end 8 (11).
    EXPECT_EQ(calls(), (std::vector<std::string>{"enter Idle@1", "exit Idle@3", "enter Pop@3", "Count(7)@7",
                                                 "Say(done)@11", "exit Pop@11", "enter Idle@11"}));
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, ATakenTriggerIsConsumedAndAResetOneNeverFires) {
    Animator* animator = MakeAnimator(PopController());
    Frames(1);
    animator->SetTrigger("Pop");
    // The reset comes before a step could see the trigger, so no transition may follow.
    animator->ResetTrigger("Pop");
    Frames(3);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));

    animator->SetTrigger("Pop");
    // The first frame enters Pop, eight more reach its end and return to Idle, and three are left
    // over. A trigger that was still set would start Pop again within those three.
    Frames(12);  // into Pop and back out
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle")) << "the trigger went with the first transition";
}

TEST_F(AnimatorTest, ConditionsCompareParametersWithTheirThresholds) {
    struct Case {
        const char* type;
        const char* mode;
        float threshold;
        // Held as JSON so that one table can carry a bool, an int or a float; the setter is chosen
        // below.
        json value;
        bool moves;
    };
    // Values equal to the threshold show that Greater is strict. The Bool rows carry a threshold
    // of 0 only to fill the column.
    const Case cases[] = {
        {"Bool", "If", 0, true, true},           {"Bool", "If", 0, false, false},
        {"Bool", "IfNot", 0, false, true},       {"Int", "Greater", 2, 3, true},
        {"Int", "Greater", 2, 2, false},         {"Int", "Less", 2, 1, true},
        {"Int", "Equals", 2, 2, true},           {"Int", "NotEqual", 2, 2, false},
        {"Float", "Greater", 0.5f, 0.75f, true}, {"Float", "Less", 0.5f, 0.75f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " " << c.mode << " " << c.threshold << " vs " << c.value);
        // SetUp runs once for the whole test, so the runtime is cleared here to keep the objects
        // of earlier cases from being stepped along.
        Runtime::Get().Reset();
        const json controller = {
            {"parameters", {{{"name", "P"}, {"type", c.type}}}},
            {"states", {{{"name", "A"}, {"clip", Hold(0, 1, true)}}, {{"name", "B"}, {"clip", Hold(1, 1, true)}}}},
            {"transitions",
             {{{"from", "A"},
               {"to", "B"},
               {"conditions", {{{"parameter", "P"}, {"mode", c.mode}, {"threshold", c.threshold}}}}}}}};
        Animator* animator = MakeAnimator(controller);
        // Each parameter type has its own setter, and using the wrong one is reported and ignored,
        // so the call must match the declared type.
        if (c.value.is_boolean()) animator->SetBool("P", c.value.get<bool>());
        if (std::string(c.type) == "Int") animator->SetInteger("P", c.value.get<int>());
        if (std::string(c.type) == "Float") animator->SetFloat("P", c.value.get<float>());
        Frames(2);
        EXPECT_EQ(animator->GetCurrentStateInfo().IsName("B"), c.moves);
    }
}

TEST_F(AnimatorTest, ExitTimeBelowOneWaitsForThatPointOfEveryLoop) {
    const json controller = {
        {"parameters", {{{"name", "Go"}, {"type", "Bool"}}}},
        {"states", {{{"name", "Loop"}, {"clip", Hold(0, 1, true)}}, {{"name", "Next"}, {"clip", Hold(1, 1, true)}}}},
        {"transitions",
         {{{"from", "Loop"},
           {"to", "Next"},
           {"exitTime", 0.5},
           {"conditions", {{{"parameter", "Go"}, {"mode", "If"}}}}}}}};
    // An exit time below 1 is met in the step that reaches that point of a loop, not at any later
    // moment. Go turns true too late for 0.5, so the animator has to wait for 1.5, which is 24
    // steps from the start.
    Animator* animator = MakeAnimator(controller);
    Frames(10);  // 0.625 of the first loop: past the exit time, but Go is false
    animator->SetBool("Go", true);
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Loop")) << "0.6875 is past this loop's 0.5";
    Frames(8);  // 1.1875: not yet 0.5 of the second loop
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Loop"));
    Frames(5);  // 1.5
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Next"));
}

TEST_F(AnimatorTest, ACrossfadeBlendsBothStatesOverItsDuration) {
    const json controller = {
        {"parameters", {{{"name", "Go"}, {"type", "Trigger"}}}},
        {"states", {{{"name", "A"}, {"clip", Hold(0, 1, true)}}, {{"name", "B"}, {"clip", Hold(8, 1, true)}}}},
        {"transitions",
         {{{"from", "A"}, {"to", "B"}, {"duration", 0.25}, {"conditions", {{{"parameter", "Go"}, {"mode", "If"}}}}}}}};
    Animator* animator = MakeAnimator(controller);
    Frames(1);
    // The next frame takes the trigger and starts the fade without advancing it. Two more frames
    // make 0.125 of 0.25 s, so x is the even mix of 0 and 8, and another two finish the fade.
    animator->SetTrigger("Go");
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("A")) << "the source stays current during the fade";
    EXPECT_TRUE(animator->GetNextStateInfo().IsName("B"));
    Frames(2);
    EXPECT_NEAR(x(), 4.0f, 1e-4f) << "half way through the fade";
    Frames(2);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("B"));
    EXPECT_EQ(x(), 8.0f);
}

TEST_F(AnimatorTest, AnyStateTransitionsAreCheckedFirstAndMayRefuseTheirOwnState) {
    // The transition to Walk is listed first, which shows that the Any transition wins by its kind
    // and not by its position in the list.
    const json controller = {
        {"parameters", {{{"name", "Hit"}, {"type", "Trigger"}}, {{"name", "Walk"}, {"type", "Bool"}}}},
        {"states",
         {{{"name", "Idle"}, {"clip", Hold(0, 1, true)}},
          {{"name", "Walk"}, {"clip", Hold(1, 1, true)}},
          {{"name", "Hurt"}, {"clip", Hold(2, 1, true)}}}},
        {"transitions",
         {{{"from", "Idle"}, {"to", "Walk"}, {"conditions", {{{"parameter", "Walk"}, {"mode", "If"}}}}},
          {{"from", "Any"},
           {"to", "Hurt"},
           {"canTransitionToSelf", false},
           {"conditions", {{{"parameter", "Hit"}, {"mode", "If"}}}}}}}};
    Animator* animator = MakeAnimator(controller);
    Frames(1);
    // Both conditions hold in the same step, so the order of checking alone decides the outcome.
    animator->SetBool("Walk", true);
    animator->SetTrigger("Hit");
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Hurt"));
    // Hurt was entered at time 0 in the last frame. Two steps of 1/16 s on a clip of one second
    // give 0.125, a value that entering the state again would have set back.
    animator->SetTrigger("Hit");
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Hurt"));
    EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.125f) << "not re-entered: two steps in";
}

TEST_F(AnimatorTest, PlaySwitchesAtTheNextStepAndRestartsOnlyWhenGivenATime) {
    Animator* animator = MakeAnimator(PopController());
    Frames(4);
    animator->Play("Pop");
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle")) << "Play waits for the animator's step";
    // Unlike a state entered by a transition, one started with Play already advances in the step
    // that switches to it. Two steps of 0.0625 s on a 0.5 s clip therefore give 0.25.
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Pop"));
    EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.25f);

    animator->Play("Pop");
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.375f) << "already playing: no restart";
    // The last argument is the start time. Giving it forces a restart even though Pop is the
    // current state, and the step that follows adds 0.125.
    animator->Play("Pop", 0, 0.0f);
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.125f) << "restarted at 0, one step in";
}

TEST_F(AnimatorTest, SpeedAndSpeedParameterScaleTheStateTime) {
    // Rate is never set by the test, so its default of 2 is the value that must take effect. The
    // animator's speed, the state's speed and the parameter all multiply.
    json controller = {
        {"parameters", {{{"name", "Rate"}, {"type", "Float"}, {"default", 2.0}}}},
        {"states", {{{"name", "Run"}, {"clip", Hold(0, 1, true)}, {"speed", 0.5}, {"speedParameter", "Rate"}}}}};
    Animator* animator = MakeAnimator(controller);
    animator->speed = 2.0f;
    Frames(4);
    EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.5f) << "0.25 s x 2 x 0.5 x 2";
    animator->speed = 0.0f;
    Frames(4);
    EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.5f) << "speed 0 pauses";
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunUnderTimeScaleZero) {
    Animator* scaled = MakeAnimator(PopController());
    // Both animators sit on one object and share one controller, yet each must keep its own
    // current state and time.
    Animator* unscaled = object_->AddComponent<Animator>();
    unscaled->runtimeAnimatorController = scaled->runtimeAnimatorController;
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    // Scaled frame time is now zero while the unscaled step stays 1/16 s, so only the second
    // animator moves: 4 / 16 of Idle's one-second loop.
    Time::SetTimeScale(0.0f);
    Frames(4);
    EXPECT_EQ(scaled->GetCurrentStateInfo().normalizedTime, 0.0f);
    EXPECT_EQ(unscaled->GetCurrentStateInfo().normalizedTime, 0.25f);
}

TEST_F(AnimatorTest, ReenablingStartsOverWithDefaultParameters) {
    Animator* animator = MakeAnimator(PopController());
    Frames(1);
    animator->SetTrigger("Pop");
    Frames(2);
    ASSERT_TRUE(animator->GetCurrentStateInfo().IsName("Pop"));
    // Switching the object off and on must throw away the running state. The checks right after it
    // come before another frame, so the restart may not wait for a step.
    object_->SetActive(false);
    object_->SetActive(true);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.0f);
    // Two more frames show that no trigger survived the restart, since that would lead into Pop
    // again.
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
}

TEST_F(AnimatorTest, ABehaviourMaySwapTheControllerFromInsideItsOwnCallback) {
    json swapping = PopController();
    // This replaces the StateLogger on Idle, the first state, while Pop keeps its own.
    swapping["states"][0]["behaviours"] = {"Swapper"};
    Swapper::next = Controller({{"states", {{{"name", "Elsewhere"}, {"clip", Hold(5, 1, true)}}}}});
    Animator* animator = MakeAnimator(swapping);
    Frames(1);
    animator->SetTrigger("Pop");
    Frames(2);
    // Pop's logger never reports an enter. The swap happens while Idle is being left, and the rest
    // of that transition must be dropped because its target belongs to the replaced controller.
    EXPECT_EQ(calls(), (std::vector<std::string>{"swapped 1"}));
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Elsewhere"));
    EXPECT_EQ(x(), 5.0f);
    // next is static and would otherwise keep the controller alive after this test.
    Swapper::next.reset();
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreReportedAndIgnored) {
    Animator* animator = MakeAnimator(PopController());
    LogCapture log;
    // Refusing the call must also leave the trigger unset, or the animator would be in Pop after
    // the frames below.
    animator->SetBool("Pop", true);  // a trigger, not a bool
    animator->SetTrigger("Nope");
    animator->Play("Nowhere");
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    EXPECT_TRUE(log.Contains("is a Trigger, not a Bool"));
    EXPECT_TRUE(log.Contains("no parameter 'Nope'"));
    EXPECT_TRUE(log.Contains("no state 'Nowhere'"));
}

TEST_F(AnimatorTest, ControllerErrorsNameTheFileAndPath) {
    struct Case {
        json controller;
        const char* path;
        const char* reason;
    };
    // The states have no clip, and none of the errors expected below is about that.
    const json twoStates = {{{"name", "A"}}, {{"name", "B"}}};
    // Each row breaks one rule, and the path points at the smallest part to blame: a single field
    // where one is wrong, or the whole transition when it has neither a condition nor an exit
    // time. A Trigger has no value to compare, so "Greater" does not apply to it. The misspelt
    // "sped" must be reported instead of being skipped unnoticed.
    const Case cases[] = {
        {{{"states", json::array()}}, "/states", "at least one state"},
        {{{"states", twoStates}, {"transitions", {{{"from", "A"}, {"to", "C"}, {"exitTime", 1}}}}},
         "/transitions/0/to",
         "no state \"C\""},
        {{{"states", twoStates}, {"transitions", {{{"from", "A"}, {"to", "B"}}}}},
         "/transitions/0",
         "needs at least one condition"},
        {{{"parameters", {{{"name", "T"}, {"type", "Trigger"}}}},
          {"states", twoStates},
          {"transitions", {{{"from", "A"}, {"to", "B"}, {"conditions", {{{"parameter", "T"}, {"mode", "Greater"}}}}}}}},
         "/transitions/0/conditions/0/mode",
         "does not apply"},
        {{{"states", {{{"name", "A"}, {"behaviours", {"NoSuchBehaviour"}}}}}},
         "/states/0/behaviours/0",
         "no state-machine behaviour"},
        {{{"states", {{{"name", "A"}, {"sped", 2}}}}}, "/states/0/sped", "unknown field"},
        {{{"parameters", {{{"name", "P"}, {"type", "Number"}}}}, {"states", twoStates}},
         "/parameters/0/type",
         "Float, Int, Bool or Trigger"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto result = AnimatorControllerFromJson(c.controller, "anim/hero.json");
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().file, "anim/hero.json");
        EXPECT_EQ(result.error().path, c.path);
        // Only a part of the message is compared, so its wording can change around that part.
        EXPECT_NE(result.error().reason.find(c.reason), std::string::npos) << result.error().reason;
    }
}

}  // namespace
