/*
 * Checks that the runtime calls its systems by ascending systemOrder() and finishes one point of
 * the frame for all of them before the next, using systems that append their name and the point
 * reached to the shared Calls() list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/runtime.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using testing_support::Calls;

namespace {

class Named final : public EngineSystem {
public:
    Named(std::string name, int order) : name_(std::move(name)), order_(order) {}
    int systemOrder() const override { return order_; }
    void OnFrameBegin() override { Calls().push_back(name_ + ".begin"); }
    void OnRender() override { Calls().push_back(name_ + ".render"); }

private:
    std::string name_;
    int order_;
};

TEST(EngineSystemOrder, SystemsRunInTheirOrderAtEachPointWhateverOrderTheyWereAddedIn) {
    Runtime::Get().Reset();
    Calls().clear();
    // Locals handed over by pointer, so they must be removed from the runtime before they go out
    // of scope.
    Named late("late", 100), early("early", -100), middle("middle", 0);
    for (Named* system : {&late, &early, &middle, &late}) Runtime::Get().AddSystem(system);
    Runtime::Get().Frame(1.0f / 60.0f);
    // `late` was added twice but is removed once; HasSystem below confirms that this is enough.
    for (Named* system : {&late, &early, &middle}) Runtime::Get().RemoveSystem(system);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"early.begin", "middle.begin", "late.begin", "early.render",
                                                 "middle.render", "late.render"}))
        << "each once, though one was added twice";
    EXPECT_FALSE(Runtime::Get().HasSystem(&late));
}

}  // namespace
