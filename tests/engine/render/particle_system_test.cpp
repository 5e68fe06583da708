/*
 * Steps particle systems through frames of a chosen length and checks their counts, motion,
 * colours and drawn quads. MakeSystem gives a one-shot effect that starts by itself and throws ten
 * particles at time 0, each living 1 second. A test either changes its fields before the first
 * Step, or stops and clears it, changes them and calls Play, which starts its time again from 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "tests/engine/render/render_test_support.h"

using namespace engine;

namespace {

class ParticleTest : public render_test::RenderTest {
protected:
    // A system that emits only through bursts, so counts are exact.
    ParticleSystem* MakeSystem(Vector2 at = {0, 0}) {
        auto* go = GameObject::Create("effect");
        go->transform()->SetPosition({at.x, at.y, 0});
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0;
        ps->startLifetime = {1, 1};
        ps->startSpeed = {2, 2};
        ps->duration = 1;
        ps->looping = false;
        // The values are time, count, number of cycles and gap between cycles; a single cycle has
        // no use for the gap.
        ps->bursts = {ParticleBurst{0.0f, 10, 1, 0.01f}};
        go->AddComponent<ParticleSystemRenderer>();
        return ps;
    }
};

TEST_F(ParticleTest, PlayOnAwakeBurstsOnTheFirstFrameAndParticlesDieAtTheirLifetime) {
    ParticleSystem* ps = MakeSystem();
    EXPECT_TRUE(ps->isPlaying());
    Step(1, 0.1f);
    EXPECT_EQ(ps->particleCount(), 10);
    Step(8, 0.1f);  // 0.9 s
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(ps->isPlaying());
    // Goes to 1.1 s instead of exactly 1 s, where summed steps of 0.1 could round to either side
    // of the lifetime.
    Step(2, 0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()) << "a finished one-shot stops once its last particle dies";
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, BurstCyclesAndContinuousEmissionAddUp) {
    ParticleSystem* ps = MakeSystem();
    // The system has been playing since it was made, so it is emptied before its settings change
    // and then started afresh.
    ps->Stop(true);
    ps->bursts = {ParticleBurst{0.1f, 5, 3, 0.2f}};  // at 0.1, 0.3 and 0.5 s
    ps->rateOverTime = 10;                           // one every 0.1 s
    // Long enough that no particle dies within the 0.6 s, so the count is the number emitted.
    ps->startLifetime = {10, 10};
    ps->Play();
    Step(6, 0.1f);  // 0.6 s: three bursts and six steady particles
    EXPECT_EQ(ps->particleCount(), 15 + 6);
}

TEST_F(ParticleTest, StopKeepsLiveParticlesUnlessToldToClear) {
    ParticleSystem* ps = MakeSystem();
    Step(1, 0.1f);
    ps->Stop();
    EXPECT_TRUE(ps->isPlaying()) << "the particles in flight still play out";
    // Emission ends at once, whereas isPlaying stays true as long as particles are alive.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    Step(1, 0.1f);
    EXPECT_EQ(ps->particleCount(), 10) << "Play starts over, with the burst at 0";
}

TEST_F(ParticleTest, GravityPullsAndCircleShapesFlyOutward) {
    ParticleSystem* ps = MakeSystem({5, 0});
    ps->Stop(true);
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->shapeRadius = 0.5f;
    ps->gravityModifier = 1;
    ps->Play();
    Step(1, 0.1f);
    ASSERT_EQ(ps->particleCount(), 10);
    // Gravity is added to the velocity before the position moves, so the emission point is found
    // with the velocity as read, and the launch velocity by taking this step off.
    const Vector2 gravityStep{0, -9.81f * 0.1f};
    for (const auto& p : ps->particles()) {
        // Emitted inside the disc round the system at the start speed, straight away from the
        // centre; then one step of flight under gravity.
        const Vector2 emitted = p.position - p.velocity * 0.1f;
        const Vector2 launch = p.velocity - gravityStep;
        EXPECT_LE((emitted - Vector2(5, 0)).magnitude(), 0.5f + 1e-4f);
        EXPECT_NEAR(launch.magnitude(), 2.0f, 1e-3f);
        EXPECT_GT(Vector2::Dot(launch, emitted - Vector2(5, 0)), 0.0f);
    }
    // Each particle gains -0.981 in a step of 0.1 s, so the ten together gain -9.81.
    float before = 0;
    for (const auto& p : ps->particles()) before += p.velocity.y;
    Step(1, 0.1f);
    float after = 0;
    for (const auto& p : ps->particles()) after += p.velocity.y;
    EXPECT_NEAR(after - before, 10 * -9.81f * 0.1f, 1e-3f);
}

TEST_F(ParticleTest, BoxShapesEmitInsideTheScaledBoxWithoutSidewaysSpeed) {
    ParticleSystem* ps = MakeSystem({1, 1});
    ps->Stop(true);
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->shape = ParticleShape::Box;
    ps->shapeBoxSize = {2, 1, 1};
    // Scales the box per axis: 2 * 1.5 = 3 wide and 1 * 2 = 2 high, so round (1, 1) it spans -0.5
    // to 2.5 and 0 to 2.
    ps->shapeScale = {1.5f, 2, 1};
    ps->bursts = {ParticleBurst{0.0f, 200, 1, 0.01f}};
    ps->Play();
    Step(1, 0.01f);
    ASSERT_EQ(ps->particleCount(), 200);
    // The bounds start inside out so that the first particle sets both of them.
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const auto& p : ps->particles()) {
        EXPECT_EQ(p.velocity, Vector2(0, 0)) << "a box emits towards the viewer";
        lo = Vector2::Min(lo, p.position);
        hi = Vector2::Max(hi, p.position);
    }
    // 3 x 2 units round (1, 1): the spread reaches close to every side.
    EXPECT_GE(lo.x, -0.5f);
    EXPECT_LE(hi.x, 2.5f);
    EXPECT_GE(lo.y, 0.0f);
    EXPECT_LE(hi.y, 2.0f);
    // With 200 evenly spread points, the chance that none falls in the leftmost 0.2 of 3 units is
    // about one in a million.
    EXPECT_LT(lo.x, -0.3f);
    EXPECT_GT(hi.y, 1.8f);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAMovingEmitterAndLocalOnesFollowIt) {
    ParticleSystem* world = MakeSystem();
    world->simulationSpace = ParticleSimulationSpace::World;
    // Without speed or spread all particles sit at the emission point, so the centre of the bounds
    // shows only whether they followed the emitter.
    world->startSpeed = {0, 0};
    world->shape = ParticleShape::Point;
    ParticleSystem* local = MakeSystem();
    local->startSpeed = {0, 0};
    local->shape = ParticleShape::Point;
    Step(1, 0.1f);
    world->transform()->SetPosition({3, 0, 0});
    local->transform()->SetPosition({3, 0, 0});
    auto* wr = world->GetComponent<ParticleSystemRenderer>();
    auto* lr = local->GetComponent<ParticleSystemRenderer>();
    EXPECT_NEAR(wr->bounds().center().x, 0, 1e-4f);
    EXPECT_NEAR(lr->bounds().center().x, 3, 1e-4f);
}

TEST_F(ParticleTest, ReactivatingAPooledEffectRestartsItWhereItNowIs) {
    ParticleSystem* ps = MakeSystem();
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->startSpeed = {0, 0};
    Step(1, 0.1f);
    // Deactivating clears the particles at once, and activating plays the effect again without a
    // call to Play.
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->transform()->SetPosition({-4, 2, 0});
    ps->gameObject()->SetActive(true);
    Step(1, 0.1f);
    ASSERT_EQ(ps->particleCount(), 10);
    // The old place is about 4.5 units away, so a particle emitted there would fail.
    for (const auto& p : ps->particles()) EXPECT_LT((p.position - Vector2(-4, 2)).magnitude(), 1.0f + 1e-4f);
}

TEST_F(ParticleTest, SizeAndColourFollowTheirLifetimeCurves) {
    ParticleSystem* ps = MakeSystem();
    ps->sizeOverLifetime = {{0, 1}, {1, 0}};
    ps->colorOverLifetime = {{0, Color::white()}, {1, Color{1, 1, 1, 0}}};
    // The particle is built by hand because SizeOf and ColorOf need only its own values and the
    // system's curves.
    ParticleSystem::Particle p{};
    p.size = 2;
    p.color = Color::red();
    p.lifetime = 2;
    // A quarter of the lifetime of 2, where both curves stand at 0.75: size 2 * 0.75 = 1.5 and
    // alpha 0.75.
    p.age = 0.5f;
    EXPECT_FLOAT_EQ(ps->SizeOf(p), 1.5f);
    EXPECT_FLOAT_EQ(ps->ColorOf(p).a, 0.75f);
    EXPECT_FLOAT_EQ(ps->ColorOf(p).r, 1.0f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    // The seed is set after the reset and before the system is made, so both runs draw the same
    // random numbers. Ranges for speed and size make those numbers matter.
    auto run = [&] {
        Runtime::Get().Reset();
        Random::InitState(42);
        ParticleSystem* ps = MakeSystem();
        ps->startSpeed = {1, 3};
        ps->startSize = {0.1f, 0.5f};
        Step(3, 0.1f);
        std::vector<float> out;
        for (const auto& p : ps->particles()) out.insert(out.end(), {p.position.x, p.position.y, p.size});
        return out;
    };
    const auto first = run();
    EXPECT_EQ(first, run());
    // Ten particles with three values each, which also rules out two empty runs passing as equal.
    EXPECT_EQ(first.size(), 30u);
}

TEST_F(ParticleTest, UnscaledSystemsKeepRunningWhenTimeIsStopped) {
    ParticleSystem* scaled = MakeSystem();
    ParticleSystem* unscaled = MakeSystem();
    unscaled->useUnscaledTime = true;
    Time::SetTimeScale(0);
    // With the scale at 0 no time passes for the scaled system, so not even its burst at time 0
    // fires.
    Step(1, 0.1f);
    Time::SetTimeScale(1);
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_EQ(unscaled->particleCount(), 10);
}

TEST_F(ParticleTest, ParticlesDrawAsQuadsOfTheirSize) {
    DrawRecorder& recorder = UseRecorder(100, 200);
    MakeCamera(5);  // 20 pixels per unit
    ParticleSystem* ps = MakeSystem();
    ps->startSpeed = {0, 0};
    ps->shape = ParticleShape::Point;
    ps->startSize = {0.5f, 0.5f};
    ps->bursts = {ParticleBurst{0.0f, 1, 1, 0.01f}};
    Step(1, 0.1f);
    ASSERT_EQ(recorder.draws().size(), 1u);
    const auto& d = recorder.draws()[0];
    EXPECT_EQ(d.texture, ParticleSystemRenderer::DefaultTexture().get());
    ASSERT_EQ(d.vertices.size(), 4u);
    // Vertices 0 and 1 span the quad's width: 0.5 units at 20 pixels each.
    EXPECT_FLOAT_EQ(d.vertices[1].x - d.vertices[0].x, 10.0f);
}

}  // namespace
