#include <gtest/gtest.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/runtime.h"
#include "engine/physics/buoyancy_effector_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using namespace testing_support;

namespace {

// The child process run by the cross-process test sets this and prints its hash.
constexpr const char* kChildVariable = "CHAINFALL_PHYSICS_DETERMINISM_CHILD";

uint64_t Mix(uint64_t hash, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        hash ^= (bits >> (8 * i)) & 0xFFu;
        hash *= 1099511628211ull;  // FNV-1a
    }
    return hash;
}

// A concave outline holding a mix of circles, boxes and concave polygons, some in water,
// stepped 2,000 times through the frame loop; the hash covers every pose bit.
uint64_t RunScene() {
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
    for (int frame = 0; frame < 2000; ++frame) {
        // Some code-driven moves mid-run, as the game does when it pulls items out.
        if (frame == 700) movers[5]->transform()->SetPosition({0, 12, 0});
        if (frame == 900) movers[17]->SetActive(false);
        if (frame == 1200) movers[17]->SetActive(true);
        Runtime::Get().Frame(0.02f);
    }
    uint64_t hash = 1469598103934665603ull;
    for (GameObject* go : movers) {
        Vector3 p = go->transform()->position();
        auto* rb = go->GetComponent<Rigidbody2D>();
        hash = Mix(Mix(Mix(hash, p.x), p.y), rb->rotation());
        hash = Mix(Mix(hash, rb->velocity().x), rb->velocity().y);
    }
    Runtime::Get().Reset();
    return hash;
}

TEST(PhysicsDeterminism, SameSceneTwiceInOneProcessGivesTheSameBits) {
    if (std::getenv(kChildVariable)) GTEST_SKIP();
    uint64_t first = RunScene();
    uint64_t second = RunScene();
    std::printf("physics hash run 1: %016" PRIx64 "\n", first);
    std::printf("physics hash run 2: %016" PRIx64 "\n", second);
    EXPECT_EQ(first, second);
}

TEST(PhysicsDeterminism, AnotherProcessGivesTheSameBits) {
    if (std::getenv(kChildVariable)) GTEST_SKIP();
    uint64_t here = RunScene();
    // A fresh process lays memory out differently, so nothing may depend on addresses.
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    std::string command = std::string(kChildVariable) + "=1 '" + self +
                          "' --gtest_filter=PhysicsDeterminismChild.PrintsTheHash 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    char line[256];
    uint64_t there = 0;
    bool found = false;
    while (std::fgets(line, sizeof line, child))
        if (std::sscanf(line, "CHILD HASH %" SCNx64, &there) == 1) found = true;
    int status = pclose(child);
    ASSERT_TRUE(found) << "the child printed no hash (exit status " << status << ")";
    std::printf("physics hash here: %016" PRIx64 ", other process: %016" PRIx64 "\n", here, there);
    EXPECT_EQ(here, there);
}

TEST(PhysicsDeterminismChild, PrintsTheHash) {
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "only run as the child of AnotherProcessGivesTheSameBits";
    std::printf("CHILD HASH %016" PRIx64 "\n", RunScene());
}

}  // namespace
