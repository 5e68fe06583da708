// One frame of the engine with 2,000 active behaviours (empty Update) and 200 running
// routines, against the least any loop could do for the same work: 2,000 virtual calls and
// 200 coroutine resumes.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/engine_frame/cache_sizes.h"
#include "bench/support/alloc_counter.h"
#include "bench/support/metrics.h"
#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"

namespace {

constexpr int kBehaviours = 2000;
constexpr int kRoutines = 200;

// Both sides make a real out-of-line virtual call per object, so the comparison is of the
// loops, not of what the compiler could inline in one of them.
class Empty : public engine::Behaviour {
public:
    // ClobberMemory makes the compiler assume that memory may have changed, so the otherwise empty
    // body counts as work and the calls to it cannot be dropped.
    [[gnu::noinline]] void Update() override { benchmark::ClobberMemory(); }
    engine::Routine Forever() {
        while (true) co_await engine::NextFrame{};
    }
};

// The first 200 of the 2,000 behaviours also run a routine: objects 0 to 199 get both an Update
// and a Forever, objects 200 to 1,999 only an Update.
void BuildScene() {
    engine::Runtime::Get().Reset();
    std::vector<Empty*> all;
    for (int i = 0; i < kBehaviours; ++i)
        all.push_back(engine::GameObject::Create("B")->AddComponent<Empty>());
    for (int i = 0; i < kRoutines; ++i) all[static_cast<size_t>(i)]->StartCoroutine(all[static_cast<size_t>(i)]->Forever());
    // Three frames run before any caller starts to measure, so the first-time work of new objects
    // and routines stays out of the figures.
    for (int i = 0; i < 3; ++i) engine::Runtime::Get().Frame(1.0f / 60.0f);
}

void BM_EngineFrame(benchmark::State& state) {
    BuildScene();
    for (auto _ : state) engine::Runtime::Get().Frame(1.0f / 60.0f);
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_EngineFrame);

// Baseline: the bare minimum.
struct Base {
    virtual ~Base() = default;
    virtual void Update() = 0;
};
struct Impl : Base {
    [[gnu::noinline]] void Update() override { benchmark::ClobberMemory(); }
};
// Holds the coroutine handle without owning it: letting a BareTask go frees nothing, so whoever
// takes h must destroy it. The initial suspend means that creating the task runs none of its body;
// the first resume enters the loop.
struct BareTask {
    struct promise_type {
        BareTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> h;
};
BareTask BareForever() {
    while (true) co_await std::suspend_always{};
}

void BM_PlainLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Base>> objects;
    for (int i = 0; i < kBehaviours; ++i) objects.push_back(std::make_unique<Impl>());
    std::vector<std::coroutine_handle<>> tasks;
    for (int i = 0; i < kRoutines; ++i) tasks.push_back(BareForever().h);
    for (auto _ : state) {
        for (auto& o : objects) o->Update();
        for (auto h : tasks) h.resume();
    }
    // BareForever never finishes, so each task is still suspended at its co_await here, the state
    // in which destroy may free its frame.
    for (auto h : tasks) h.destroy();
}
BENCHMARK(BM_PlainLoop);

// Builds its own scene, since BM_EngineFrame resets the runtime when it ends. The scene is built
// outside the counted call, so only the frames' allocations are counted.
double SteadyFrameAllocations() {
    BuildScene();
    const double perFrame = bench_support::AllocationsPerCall(100, [] { engine::Runtime::Get().Frame(1.0f / 60.0f); });
    engine::Runtime::Get().Reset();
    return perFrame;
}

}  // namespace

int main(int argc, char** argv) {
    bench_support::Initialize(&argc, argv);
    bench_support::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%s\n", bench_engine_frame::CacheSizesLine().c_str());
    // Both benchmarks must have run by now. A frame time of 30 against a plain loop of 20 gives
    // 1.5, just inside the target.
    double ratio = reporter.Get("BM_EngineFrame") / reporter.Get("BM_PlainLoop");
    bench_support::Metric("engine_frame_ratio", ratio, "x", "target<=1.5");
    bench_support::Metric("steady_frame_allocs", SteadyFrameAllocations(), "count", "target<=0");
    benchmark::Shutdown();
    return 0;
}
