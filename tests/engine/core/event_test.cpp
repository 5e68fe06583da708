/*
 * Checks the code-side event type: member handlers tied to an owning component, free listeners
 * removed by the id they were given, copying, and changes made while the event is being raised.
 * Handlers run in the order they were added, and the tests read that order from a list of strings
 * or from counters in Listener.
 */
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/runtime.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

struct Listener : Behaviour {
    int hits = 0;
    int sum = 0;
    void OnPing() { ++hits; }
    void OnValue(int v) { sum += v; }
};

class EventTest : public testing_support::EngineTest {};

TEST_F(EventTest, BehavesLikeADelegateListTwiceAddedTwiceCalledOneRemovalRemovesOne) {
    Event<> ping;
    auto* l = GameObject::Create("L")->AddComponent<Listener>();
    ping.Add(l, &Listener::OnPing);
    ping.Add(l, &Listener::OnPing);
    ping.Invoke();
    EXPECT_EQ(l->hits, 2);
    // One of the two entries goes, so the next raise adds one hit: 2 + 1 = 3.
    ping.Remove(l, &Listener::OnPing);
    ping.Invoke();
    EXPECT_EQ(l->hits, 3);
    ping.Remove(l, &Listener::OnPing);
    ping.Remove(l, &Listener::OnPing);  // nothing left: harmless
    ping.Invoke();
    EXPECT_EQ(l->hits, 3);
}

TEST_F(EventTest, CarriesArguments) {
    Event<int> value;
    auto* l = GameObject::Create("L")->AddComponent<Listener>();
    value.Add(l, &Listener::OnValue);
    value.Invoke(4);
    // The call operator raises the event just as Invoke does: 4 + 5 = 9.
    value(5);
    EXPECT_EQ(l->sum, 9);
}

TEST_F(EventTest, HandlersAddedOrRemovedWhileRaisingAffectOnlyLaterRaises) {
    Event<> ping;
    std::vector<std::string> calls;
    int second = 0;
    // The first raise works on the handlers present when it began, so "late" stays silent although
    // it was added during it. By the second raise `first` is gone; had it stayed, it would run
    // again and add another "late".
    int first = ping.AddListener([&] {
        calls.push_back("first");
        second = ping.AddListener([&] { calls.push_back("late"); });
    });
    ping.AddListener([&] {
        calls.push_back("remover");
        ping.RemoveListener(first);
    });
    ping.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "remover"}));
    calls.clear();
    ping.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "late"}));
    (void)second;
}

TEST_F(EventTest, ACopyOfAnEventKeepsItsOwnHandlersFromThenOn) {
    Event<> original;
    std::vector<std::string> calls;
    original.AddListener([&] { calls.push_back("shared"); });
    // The copy takes over the handler added so far; later additions to either event must not show
    // up in the other.
    Event<> copy = original;
    copy.AddListener([&] { calls.push_back("copy only"); });
    original.AddListener([&] { calls.push_back("original only"); });
    original.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"shared", "original only"}));
    calls.clear();
    copy.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"shared", "copy only"}));
}

TEST_F(EventTest, AHandlerWhoseOwnerWasDestroyedIsSkippedAndDropped) {
    Event<> ping;
    auto* dead = GameObject::Create("Dead")->AddComponent<Listener>();
    auto* alive = GameObject::Create("Alive")->AddComponent<Listener>();
    ping.Add(dead, &Listener::OnPing);
    ping.Add(alive, &Listener::OnPing);
    // This destroys the Listener as well, so `dead` must not be used from here on.
    DestroyImmediate(dead->gameObject());
    ping.Invoke();
    EXPECT_EQ(alive->hits, 1);
    // The raise itself drops the dead entry, which takes the count from 2 to 1.
    EXPECT_EQ(ping.count(), 1);
}

}  // namespace
