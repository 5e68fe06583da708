// One frame of a busy board on the software renderer: 600 sprites on 4 sorting layers (one
// texture each), a quarter of them clipped by a concave sprite mask, and 20 chain lines, drawn
// through the render system, against the least any code could do for the same picture: the
// very same triangles (the quads, the mask's cut pieces, the line strips), worked out once
// beforehand, handed to the backend in one call per texture. Both go through the same SDL
// software renderer on the same headless surface, so they rasterise the same pixels and the
// ratio is what sorting, transforming, clipping and batching cost on top.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_parts.h"
#include "bench/support/alloc_counter.h"
#include "bench/support/metrics.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_recorder.h"
#include "engine/render/outline_mask.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/software_surface.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr int kWidth = 720, kHeight = 1280;
constexpr float kHalfHeight = 6.4f;  // 100 pixels per unit
constexpr int kSpritesPerLayer = 150;
constexpr int kLines = 20;
constexpr int kPointsPerLine = 5;
constexpr float kSpriteSize = 0.45f;
constexpr float kLineWidth = 0.06f;
const char* const kLayers[4] = {"Item1", "Item2", "Item3", "Level"};

struct Placed {
    Vector2 at;
    int layer;
};

struct World {
    std::unique_ptr<engine::Platform> platform;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;  // one per layer
    std::vector<Placed> placed;
    std::vector<std::vector<Vector3>> lines;
};

World& TheWorld() {
    static World w;
    return w;
}

std::shared_ptr<engine::Sprite> LayerSprite(Color tint) {
    auto t = engine::Texture2D::Create(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
            const float a = std::sqrt(dx * dx + dy * dy) < 30.0f ? 1.0f : 0.0f;
            t->SetPixel(x, y, Color{tint.r, tint.g, tint.b, a});
        }
    t->Apply();
    return engine::Sprite::Create(t, engine::Rect(0, 0, 64, 64), {0.5f, 0.5f}, 64.0f / kSpriteSize);
}

// Places everything once, with a fixed seed, so both sides draw the same picture.
void Prepare() {
    World& w = TheWorld();
    if (w.platform) return;
    std::string error;
    if (!testing_support::UseSoftwareSurface(w.platform, kWidth, kHeight, error)) {
        std::fprintf(stderr, "render_frame: %s\n", error.c_str());
        std::exit(1);
    }
    engine::RenderSystem::Install();
    const Color tints[4] = {{0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.9f, 0.3f, 1}, {0.3f, 0.4f, 0.9f, 1}, {0.9f, 0.8f, 0.3f, 1}};
    for (const Color& c : tints) w.sprites.push_back(LayerSprite(c));
    engine::RandomStream rng(7);
    for (int layer = 0; layer < 4; ++layer)
        for (int i = 0; i < kSpritesPerLayer; ++i)
            w.placed.push_back({{rng.Range(-3.3f, 3.3f), rng.Range(-6.1f, 6.1f)}, layer});
    for (int l = 0; l < kLines; ++l) {
        std::vector<Vector3> points;
        for (int p = 0; p < kPointsPerLine; ++p) points.push_back({rng.Range(-3.3f, 3.3f), rng.Range(-6.0f, 6.0f), 0});
        w.lines.push_back(points);
    }
}

void BuildScene() {
    World& w = TheWorld();
    engine::Runtime::Get().Reset();
    auto* camera = app::CreateMainCamera(nullptr, kHalfHeight);
    camera->clearFlags = engine::CameraClearFlags::Nothing;  // the platform clears, as on the other side

    for (size_t i = 0; i < w.placed.size(); ++i) {
        const Placed& p = w.placed[i];
        auto* r = app::CreateSpriteItem(nullptr, "item", w.sprites[static_cast<size_t>(p.layer)], {p.at.x, p.at.y, 0},
                                        kLayers[p.layer], static_cast<int>(i % 10));
        if (p.layer == 3) r->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
    }

    // The mask: a U-shaped level outline over most of the screen, clipping the top layer.
    const std::vector<Vector2> outline = {{-3.2f, -5.8f}, {3.2f, -5.8f}, {3.2f, 5.8f}, {1.0f, 5.8f},
                                          {1.0f, 0.5f},   {-1.0f, 0.5f}, {-1.0f, 5.8f}, {-3.2f, 5.8f}};
    auto* mask = engine::CreateOutlineMask("WaterMask Level", outline);
    if (!mask) {
        std::fprintf(stderr, "render_frame: the level outline makes no mask\n");
        std::exit(1);
    }
    mask->isCustomRangeActive = true;
    mask->frontSortingLayerName = mask->backSortingLayerName = "Level";
    mask->frontSortingOrder = 10;
    mask->backSortingOrder = -1;

    for (const auto& points : w.lines) app::CreateChainLine(nullptr, points, kLineWidth, "Item3", 100);
    // Warm up: textures uploaded, storage grown to size.
    for (int i = 0; i < 3; ++i) {
        w.platform->Clear();
        engine::Runtime::Get().Frame(1.0f / 60.0f);
        w.platform->Present();
    }
}

void BM_RenderSystemFrame(benchmark::State& state) {
    Prepare();
    BuildScene();
    World& w = TheWorld();
    for (auto _ : state) {
        w.platform->Clear();
        engine::Runtime::Get().Frame(1.0f / 60.0f);
        w.platform->Present();
    }
    state.counters["draw_calls"] = engine::RenderSystem::Get().lastFrame().drawCalls;
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_RenderSystemFrame)->Unit(benchmark::kMillisecond);

// What the render system draws in one frame of the scene, kept as plain arrays: a recording
// backend stands in for one frame, then the software renderer comes back.
struct HandBatch {
    const engine::Texture* texture;
    engine::BlendMode blend;
    std::vector<engine::DrawVertex> vertices;
    std::vector<int> indices;
};

std::vector<HandBatch> HandBatches() {
    World& w = TheWorld();
    BuildScene();
    auto recorder = std::make_unique<engine::DrawRecorder>(kWidth, kHeight);
    engine::DrawRecorder* recorded = recorder.get();
    engine::RenderSystem::Get().SetBackend(std::move(recorder));
    engine::Runtime::Get().Frame(1.0f / 60.0f);
    std::vector<HandBatch> batches;
    for (const auto& d : recorded->draws()) batches.push_back({d.texture, d.blend, d.vertices, d.indices});
    testing_support::DrawOn(*w.platform);
    engine::Runtime::Get().Reset();
    return batches;
}

void BM_HandSubmittedQuads(benchmark::State& state) {
    Prepare();
    World& w = TheWorld();
    // The sprites' textures stay alive with the world; the scene that made the arrays is gone.
    auto batches = HandBatches();
    engine::RenderBackend& backend = *engine::RenderSystem::Get().backend();
    for (auto _ : state) {
        w.platform->Clear();
        for (const HandBatch& b : batches)
            backend.DrawTriangles(b.texture, b.blend, b.vertices.data(), static_cast<int>(b.vertices.size()),
                                  b.indices.data(), static_cast<int>(b.indices.size()));
        w.platform->Present();
    }
    state.counters["draw_calls"] = static_cast<double>(batches.size());
}
BENCHMARK(BM_HandSubmittedQuads)->Unit(benchmark::kMillisecond);

double SteadyFrameAllocations() {
    Prepare();
    BuildScene();
    World& w = TheWorld();
    const double perFrame = bench_support::AllocationsPerCall(100, [&w] {
        w.platform->Clear();
        engine::Runtime::Get().Frame(1.0f / 60.0f);
        w.platform->Present();
    });
    engine::Runtime::Get().Reset();
    return perFrame;
}

}  // namespace

int main(int argc, char** argv) {
    bench_support::Initialize(&argc, argv);
    bench_support::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ratio = reporter.Get("BM_RenderSystemFrame") / reporter.Get("BM_HandSubmittedQuads");
    const double allocations = SteadyFrameAllocations();
    engine::RenderSystem::Get().SetBackend(nullptr);
    TheWorld().platform.reset();
    bench_support::Metric("render_frame_ratio", ratio, "x", "target<=1.5");
    bench_support::Metric("steady_frame_allocs", allocations, "count", "target<=0");
    benchmark::Shutdown();
    return 0;
}
