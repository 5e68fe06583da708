// 300 dynamic circles poured into a concave edge outline and stepped 1,000 times: through the
// engine's physics layer (game objects, transform sync both ways, contact buffering and
// callbacks), again with a landing handler on every circle as the game's items have, and once
// in a bare b2World built here with the same Box2D shapes, so each ratio is what the layer
// costs on top of Box2D.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "bench/support/metrics.h"
#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

constexpr int kColumns = 20;
constexpr int kRows = 15;  // 300 circles
constexpr int kSteps = 1000;
constexpr float kRadius = 0.25f;
constexpr float kDt = 0.02f;

// A W-shaped bowl: two hollows and a ridge between them.
const std::vector<engine::Vector2> kOutline = {{-8, 20}, {-8, 4}, {-5, 0}, {-2, 2}, {0, 0.5f},
                                               {2, 2},   {5, 0},  {8, 4},  {8, 20}};

engine::Vector2 CirclePosition(int i) {
    int row = i / kColumns, col = i % kColumns;
    return {-6.65f + 0.7f * static_cast<float>(col) + (row % 2 ? 0.2f : 0.0f), 5.0f + 0.7f * static_cast<float>(row)};
}

// --- through the engine -------------------------------------------------------------------

// Counts landings, as an item's knock sound listens for them.
long long landings = 0;
class LandingCounter : public engine::Behaviour {
public:
    void OnCollisionEnter2D(engine::Collision2D& /*collision*/) override { ++landings; }
};

enum class Handlers { None, OnEveryItem };

void BuildEngineScene(Handlers handlers) {
    using namespace engine;
    Runtime::Get().Reset();
    Physics2D::ResetSettings();
    std::vector<GameObject*> roots;
    // Built unactivated and activated together, as a scene loads, so no shape is made twice.
    GameObject* outline = GameObject::CreateUnactivated("Outline");
    auto edges = std::make_unique<EdgeCollider2D>();
    edges->points = kOutline;
    outline->AddComponent(std::move(edges), ComponentTypeOf<EdgeCollider2D>(), false);
    roots.push_back(outline);
    for (int i = 0; i < kColumns * kRows; ++i) {
        GameObject* item = GameObject::CreateUnactivated("Item");
        Vector2 p = CirclePosition(i);
        item->transform()->SetPosition({p.x, p.y, 0});
        item->AddComponent(std::make_unique<Rigidbody2D>(), ComponentTypeOf<Rigidbody2D>(), false);
        auto circle = std::make_unique<CircleCollider2D>();
        circle->radius = kRadius;
        item->AddComponent(std::move(circle), ComponentTypeOf<CircleCollider2D>(), false);
        if (handlers == Handlers::OnEveryItem)
            item->AddComponent(std::make_unique<LandingCounter>(), ComponentTypeOf<LandingCounter>(), false);
        roots.push_back(item);
    }
    Runtime::Get().ActivateBuilt(roots);
}

// Seconds for the 1,000 steps of a freshly built scene.
double TimeEngineLayer(Handlers handlers) {
    BuildEngineScene(handlers);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) engine::Physics2D::Simulate(kDt);
    auto end = std::chrono::steady_clock::now();
    engine::Runtime::Get().Reset();
    return std::chrono::duration<double>(end - start).count();
}

void BM_EngineLayer(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(TimeEngineLayer(Handlers::None));
}
BENCHMARK(BM_EngineLayer)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_EngineLayerWithHandlers(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(TimeEngineLayer(Handlers::OnEveryItem));
}
BENCHMARK(BM_EngineLayerWithHandlers)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// --- bare Box2D ---------------------------------------------------------------------------

// The same shapes the layer makes: a static body with one two-sided edge per segment, and
// dynamic circles with mass 1, friction 0.4 and angular damping 0.05.
std::unique_ptr<b2World> BuildBareWorld() {
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    b2BodyDef groundDef;
    b2Body* ground = world->CreateBody(&groundDef);
    for (size_t i = 0; i + 1 < kOutline.size(); ++i) {
        b2EdgeShape edge;
        edge.SetTwoSided({kOutline[i].x, kOutline[i].y}, {kOutline[i + 1].x, kOutline[i + 1].y});
        b2FixtureDef fd;
        fd.shape = &edge;
        fd.friction = 0.4f;
        ground->CreateFixture(&fd);
    }
    for (int i = 0; i < kColumns * kRows; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        engine::Vector2 p = CirclePosition(i);
        def.position.Set(p.x, p.y);
        def.angularDamping = 0.05f;
        b2Body* body = world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kRadius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.friction = 0.4f;
        fd.density = 1.0f;
        body->CreateFixture(&fd);
        b2MassData md;
        body->GetMassData(&md);
        md.I *= 1.0f / md.mass;
        md.mass = 1.0f;
        body->SetMassData(&md);
    }
    return world;
}

double TimeBareBox2D() {
    auto world = BuildBareWorld();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) world->Step(kDt, 8, 3);
    auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(world->GetBodyList()->GetPosition());
    return std::chrono::duration<double>(end - start).count();
}

void BM_BareBox2D(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(TimeBareBox2D());
}
BENCHMARK(BM_BareBox2D)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

struct Ratios {
    double plain = 0;
    double handlers = 0;
};

// The ratios come from runs taken in turns (in rotating order), keeping the quickest of each
// side: load from other processes only ever adds time, and taking turns keeps a slow spell
// from landing on one side only. Both cases are measured against the same bare runs.
Ratios OverheadRatios() {
    constexpr int kRounds = 15;
    double plain = 1e30, handlers = 1e30, bare = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        for (int turn = 0; turn < 3; ++turn) {
            switch ((round + turn) % 3) {
                case 0:
                    plain = std::min(plain, TimeEngineLayer(Handlers::None));
                    break;
                case 1:
                    handlers = std::min(handlers, TimeEngineLayer(Handlers::OnEveryItem));
                    break;
                default:
                    bare = std::min(bare, TimeBareBox2D());
                    break;
            }
        }
    }
    return {plain / bare, handlers / bare};
}

// Heap allocations per step once the pile has formed.
double SteadyStepAllocations() {
    BuildEngineScene(Handlers::OnEveryItem);
    for (int i = 0; i < kSteps; ++i) engine::Physics2D::Simulate(kDt);
    const double perStep = bench_support::AllocationsPerCall(200, [] { engine::Physics2D::Simulate(kDt); });
    engine::Runtime::Get().Reset();
    return perStep;
}

}  // namespace

int main(int argc, char** argv) {
    // Installed as the game has it, so Runtime::Reset resets the world between scenes.
    engine::PhysicsWorld::Install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    landings = 0;
    const Ratios ratios = OverheadRatios();
    // A handler that is never called would measure nothing.
    const bool handlersRan = landings > 0;
    if (!handlersRan) std::fprintf(stderr, "the landing handlers never ran: the handler case measured nothing\n");
    bench_support::Metric("physics_overhead_ratio", ratios.plain, "x", "target<=1.15");
    bench_support::Metric("physics_overhead_handlers_ratio", ratios.handlers, "x", "target<=1.15");
    bench_support::Metric("steady_step_allocs", SteadyStepAllocations(), "count", "target<=0");
    benchmark::Shutdown();
    return handlersRan ? 0 : 1;
}
