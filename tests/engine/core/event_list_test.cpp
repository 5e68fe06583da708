/*
 * Checks an event whose handlers come from two places: authored entries, which name a target
 * object, component and method as data, and listeners added in code. Invoke resolves the authored
 * names through MethodRegistry, which the fixture fills, and Panel records what reached it and in
 * which order.
 */
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/event_list.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

struct Panel : Behaviour {
    std::vector<std::string> calls;
    void Open() { calls.push_back("Open"); }
    void ShowLevel(int n) { calls.push_back("ShowLevel " + std::to_string(n)); }
};

class EventListTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Authored entries carry only text, so a method must be registered under its name before
        // Invoke can find it.
        MethodRegistry::Register("Open", &Panel::Open);
        MethodRegistry::Register("ShowLevel", &Panel::ShowLevel);
    }
};

TEST_F(EventListTest, AuthoredCallsRunFirstByNameThenRunTimeListeners) {
    GameObject* go = GameObject::Create("Menu");
    auto* panel = go->AddComponent<Panel>();
    EventList<> onClick;
    // The last field is the argument: empty for Open, while the 7 below reaches ShowLevel as its
    // int.
    onClick.authored.push_back({Ref<GameObject>(go), "Panel", "Open", {}});
    onClick.authored.push_back({Ref<GameObject>(go), "Panel", "ShowLevel", 7});
    onClick.AddListener([&] { panel->calls.push_back("runtime"); });
    onClick.Invoke();
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"Open", "ShowLevel 7", "runtime"}));
}

TEST_F(EventListTest, DeadTargetsAreSkippedAndUnknownMethodsAreLogged) {
    GameObject* gone = GameObject::Create("Gone");
    gone->AddComponent<Panel>();
    GameObject* live = GameObject::Create("Live");
    live->AddComponent<Panel>();
    EventList<> onClick;
    onClick.authored.push_back({Ref<GameObject>(gone), "Panel", "Open", {}});
    onClick.authored.push_back({Ref<GameObject>(live), "Panel", "Missing", {}});
    // Destroyed after the entry was made, so the entry's Ref now points at a dead object.
    DestroyImmediate(gone);
    LogCapture log;
    onClick.Invoke();
    EXPECT_EQ(log.Count("Missing"), 1);
}

}  // namespace
