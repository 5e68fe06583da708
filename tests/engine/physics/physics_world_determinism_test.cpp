#include <gtest/gtest.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/buoyancy_effector_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using namespace testing_support;

namespace {

// The cross-process test runs this binary again with only this test, which is disabled so that
// a normal run never counts it as a pass of its own.
constexpr const char* kChildTest = "PhysicsDeterminismChild.DISABLED_PrintsTheHash";

uint64_t Mix(uint64_t hash, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        hash ^= (bits >> (8 * i)) & 0xFFu;
        hash *= 1099511628211ull;  // FNV-1a
    }
    return hash;
}

// Every pose and velocity bit of the bodies.
uint64_t PoseHash(const std::vector<GameObject*>& movers) {
    uint64_t hash = 1469598103934665603ull;
    for (GameObject* go : movers) {
        Vector3 p = go->transform()->position();
        auto* rb = go->GetComponent<Rigidbody2D>();
        hash = Mix(Mix(Mix(hash, p.x), p.y), rb->rotation());
        hash = Mix(Mix(hash, rb->velocity().x), rb->velocity().y);
    }
    return hash;
}

struct SceneHashes {
    uint64_t start = 0;  // as placed, before the first step
    uint64_t end = 0;    // after the run
};

// A concave outline holding a mix of circles, boxes and concave polygons, some in water,
// stepped 2,000 times through the frame loop.
SceneHashes RunScene() {
    Runtime::Get().Reset();
    Physics2D::ResetSettings();
    Edges("Outline", {{-6, 14}, {-6, 2}, {-3, 0}, {-1, 1.5f}, {1, 0}, {4, 1}, {6, 3}, {6, 14}});
    GameObject* water = GameObject::Create("Water");
    water->transform()->SetPosition({3.5f, 3, 0});
    auto* pool = water->AddComponent<BoxCollider2D>();
    pool->SetSize({5, 4});
    pool->SetIsTrigger(true);
    pool->SetUsedByEffector(true);
    water->AddComponent<BuoyancyEffector2D>()->surfaceLevel = 1;

    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<GameObject*> movers;
    for (int i = 0; i < 90; ++i) {
        GameObject* go = GameObject::Create("Item");
        go->transform()->SetPosition({-5 + 10 * next(), 4 + 9 * next(), 0});
        go->transform()->SetEulerAngles({0, 0, 360 * next()});
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetMass(0.3f + next());
        switch (i % 3) {
            case 0:
                go->AddComponent<CircleCollider2D>()->SetRadius(0.15f + 0.2f * next());
                break;
            case 1:
                go->AddComponent<BoxCollider2D>()->SetSize({0.3f + 0.3f * next(), 0.3f + 0.3f * next()});
                break;
            default:
                go->AddComponent<PolygonCollider2D>()->SetPoints(
                    {{-0.3f, -0.3f}, {0.3f, -0.3f}, {0.3f, 0.3f}, {0.1f, 0.3f}, {0.1f, 0}, {-0.3f, 0}});
                break;
        }
        movers.push_back(go);
    }
    SceneHashes hashes;
    hashes.start = PoseHash(movers);
    for (int frame = 0; frame < 2000; ++frame) {
        // Some code-driven moves mid-run, as the game does when it pulls items out.
        if (frame == 700) movers[5]->transform()->SetPosition({0, 12, 0});
        if (frame == 900) movers[17]->SetActive(false);
        if (frame == 1200) movers[17]->SetActive(true);
        Runtime::Get().Frame(0.02f);
    }
    hashes.end = PoseHash(movers);
    Runtime::Get().Reset();
    return hashes;
}

// Equal hashes alone would also pass if nothing moved at all.
TEST(PhysicsDeterminism, TheBodiesMoveAndTheSameSceneTwiceInOneProcessEndsOnTheSameBits) {
    const SceneHashes first = RunScene();
    const SceneHashes second = RunScene();
    std::printf("physics hash run 1: %016" PRIx64 "\n", first.end);
    std::printf("physics hash run 2: %016" PRIx64 "\n", second.end);
    EXPECT_NE(first.start, first.end) << "the bodies moved during the run";
    EXPECT_EQ(first.start, second.start);
    EXPECT_EQ(first.end, second.end);
}

TEST(PhysicsDeterminism, AnotherProcessEndsOnTheSameBits) {
    const uint64_t here = RunScene().end;
    // A fresh process lays memory out differently, so nothing may depend on addresses.
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    std::string command = std::string("'") + self + "' --gtest_also_run_disabled_tests --gtest_filter=" + kChildTest +
                          " 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    char line[256];
    uint64_t there = 0;
    bool found = false;
    while (std::fgets(line, sizeof line, child))
        if (std::sscanf(line, "CHILD HASH %" SCNx64, &there) == 1) found = true;
    int status = pclose(child);
    ASSERT_TRUE(found) << "the child printed no hash (exit status " << status << ")";
    EXPECT_EQ(status, 0) << "the child run passed";
    std::printf("physics hash here: %016" PRIx64 ", other process: %016" PRIx64 "\n", here, there);
    EXPECT_EQ(here, there);
}

// Run only by AnotherProcessEndsOnTheSameBits, in a process of its own.
TEST(PhysicsDeterminismChild, DISABLED_PrintsTheHash) { std::printf("CHILD HASH %016" PRIx64 "\n", RunScene().end); }

}  // namespace
