/*
 * Drives the event system with simulated pointer moves, presses and releases, and checks which
 * objects hear about them and in what order. A logging component on each of three nested images
 * writes "object.event" strings to one shared list, which the tests empty after each step. The
 * last test covers which event system is current when several exist.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using testing_support::Calls;

namespace {

// A game component that takes every pointer event, as an item or a panel of the game would.
class PointerLog : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Note("InitDrag"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }

private:
    // The list is shared by all the loggers, so it also keeps the order of events between
    // different objects.
    void Note(const char* what) { Calls().push_back(name() + "." + what); }
};

class EventSystemTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The list is not a member of the fixture, so entries could carry over from an earlier
        // test.
        Calls().clear();
        events_ = MakeEventSystem();
        Canvas* canvas = MakeCanvas();
        // Parent x 210..510; Child x 260..360 and Sibling x 370..470, all around y 640.
        Image* parent = MakeImage("Parent", canvas->transform(), {0, 0}, {300, 300});
        // The logger sits beside the Image as a component of its own: the image is what the
        // pointer hits, the logger is what hears of it.
        child_ = MakeImage("Child", parent->transform(), {-50, 0}, {100, 100})->gameObject()->AddComponent<PointerLog>();
        MakeImage("Sibling", parent->transform(), {60, 0}, {100, 100})->gameObject()->AddComponent<PointerLog>();
        parent->gameObject()->AddComponent<PointerLog>();
        // One frame passes before any pointer input, so the canvas and images have been through an
        // update.
        Step();
    }

    // Hands over what was logged since the last call and empties the list, so each expectation
    // covers only the step just before it.
    std::vector<std::string> Take() {
        auto out = Calls();
        Calls().clear();
        return out;
    }

    EventSystem* events_ = nullptr;
    PointerLog* child_ = nullptr;
};

TEST_F(EventSystemTest, PointerCallbacksArriveInOrderAlongTheHoveredChain) {
    using V = std::vector<std::string>;
    // Only Child and Parent lie under x 310, and the inner object is told first.
    MoveTo({310, 640});
    EXPECT_EQ(Take(), (V{"Child.Enter", "Parent.Enter"}));
    MoveTo({420, 640});
    EXPECT_EQ(Take(), (V{"Child.Exit", "Sibling.Enter"})) << "the parent is still under the pointer";
    Press({420, 640});
    EXPECT_EQ(Take(), (V{"Sibling.Down", "Sibling.InitDrag"}));
    MoveTo({425, 640});
    EXPECT_EQ(Take(), V{}) << "five pixels is not a drag yet";
    // Now 20 pixels from the press at x 420, which is enough; the begin and the first drag event
    // arrive in the same move.
    MoveTo({440, 640});
    EXPECT_EQ(Take(), (V{"Sibling.BeginDrag", "Sibling.Drag"}));
    MoveTo({450, 640});
    EXPECT_EQ(Take(), (V{"Sibling.Drag"}));
    Release({450, 640});
    EXPECT_EQ(Take(), (V{"Sibling.Up", "Sibling.Click", "Sibling.EndDrag"}))
        << "the object that took the drag still takes its own click";
    // Left of and below the parent, where no image lies, so the chain is left from the inside out.
    MoveTo({100, 100});
    EXPECT_EQ(Take(), (V{"Sibling.Exit", "Parent.Exit"}));
    EXPECT_FALSE(events_->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, DisabledComponentsHearNothingAndTheirParentsStillDo) {
    // Only the logger is switched off. The child's image stays and is still hit, so the events
    // pass up to Parent and the pointer still counts as being over an object.
    child_->SetEnabled(false);
    MoveTo({310, 640});
    Click({310, 640});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Parent.Enter", "Parent.Down", "Parent.InitDrag", "Parent.Up",
                                                "Parent.Click"}))
        << "a press on the child goes to the nearest handler above it";
    EXPECT_TRUE(events_->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, TheFirstEnabledEventSystemIsCurrent) {
    EXPECT_EQ(EventSystem::current(), events_);
    EventSystem* second = MakeEventSystem();
    EXPECT_EQ(EventSystem::current(), events_);
    // Disabling the first system hands the role to the second, with nothing destroyed.
    events_->SetEnabled(false);
    EXPECT_EQ(EventSystem::current(), second);
    Destroy(second->gameObject());
    // Destruction is given a frame to take effect; the first system is still disabled, so none is
    // left to be current.
    Step();
    EXPECT_EQ(EventSystem::current(), nullptr);
}

}  // namespace
