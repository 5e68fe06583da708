// The physics sandbox: a concave outline in a window; every click drops an item into it.
// The quickest way to feel how items fall, pile up, roll and sleep.
//   sandbox_physics [--headless --frames N --screenshot FILE]
// Headless, it drops an item every few frames by itself so a screenshot shows a pile.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/platform_event_source.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/register_render_types.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// A bowl with a shelf and a notch, so items meet concave corners.
std::vector<Vector2> Outline() {
    // The list is left open: the last point, (4.5, 6), is not joined back to the first, (-4.5, 6),
    // so BuildScene has to add the closing edge along the top. The raised floor between x -0.8 and
    // 0.8 and the ledge from y 1 to 2 on the right form the inward corners.
    return {{-4.5f, 6.0f}, {-4.5f, -3.0f}, {-3.0f, -6.0f}, {-0.8f, -6.0f}, {-0.8f, -4.5f}, {0.8f, -4.5f},
            {0.8f, -6.0f}, {3.0f, -6.0f},  {4.5f, -3.0f},  {4.5f, 1.0f},   {2.0f, 1.5f},   {2.0f, 2.0f},
            {4.5f, 2.0f},  {4.5f, 6.0f}};
}

// Clicks and automatic drops both go through Drop and share one counter, so a click also moves the
// colour cycle on and uses up one of the 60 automatic drops.
class Dropper : public engine::Behaviour {
public:
    bool autoDrop = false;

    void Update() override {
        if (engine::Input::GetMouseButtonDown(0)) {
            auto* camera = engine::Camera::main();
            if (!camera) return;
            Vector3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
            Drop({world.x, world.y});
        }
        // The x position comes from the counter, not from a random source, so equal runs build
        // equal piles: 0, then about 2.97, then about -0.77. It stays within -3 to 3, between the
        // side walls at 4.5, and y 5 is just under the closed top at 6.
        if (autoDrop && engine::Time::frameCount() % 6 == 0 && dropped_ < 60) {
            float x = std::sin(static_cast<float>(dropped_) * 1.7f) * 3.0f;
            Drop({x, 5.0f});
        }
    }

private:
    void Drop(Vector2 at) {
        auto* item = engine::GameObject::Create("Item");
        item->transform()->SetPosition(at);
        auto* sprite = item->AddComponent<engine::SpriteRenderer>();
        // Colours cycle from 1 to 6: item 0 gets item_color1, item 5 gets item_color6, and item 6
        // starts again at item_color1.
        sprite->sprite = engine::Resources::Load<engine::Sprite>("sprites/item_color" + std::to_string(dropped_ % 6 + 1));
        item->AddComponent<engine::CircleCollider2D>()->radius = 0.48f;
        item->AddComponent<engine::Rigidbody2D>();
        ++dropped_;
    }
    int dropped_ = 0;
};

void BuildScene(bool autoDrop) {
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 9.0f;
    camera->backgroundColor = {0.13f, 0.16f, 0.26f, 1.0f};

    auto* walls = engine::GameObject::Create("Outline");
    std::vector<Vector2> points = Outline();
    // Repeating the first point closes the shape, giving 15 points for 14 edges. The collider and
    // the drawn line are both built from this list, so what is seen matches what items hit.
    points.push_back(points.front());
    walls->AddComponent<engine::EdgeCollider2D>()->SetPoints(points);
    auto* line = walls->AddComponent<engine::LineRenderer>();
    std::vector<Vector3> positions(points.begin(), points.end());
    line->SetPositions(positions);
    line->startWidth = line->endWidth = 0.15f;
    line->startColor = line->endColor = {0.98f, 0.78f, 0.35f, 1.0f};

    // The flag is set before main runs its first frame, so Dropper's first Update already sees it.
    engine::GameObject::Create("Dropper")->AddComponent<Dropper>()->autoDrop = autoDrop;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    // A negative count means no limit: the loop then runs until quit is requested.
    int frames = -1;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        // An option that needs a value but comes last on the command line falls through to the
        // usage message and exit code 2.
        std::string a = argv[i];
        if (a == "--headless") {
            headless = true;
        } else if (a == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (a == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "usage: sandbox_physics [--headless] [--frames N] [--screenshot FILE]\n");
            return 2;
        }
    }
    engine::Application::state().headless = headless;
    engine::Application::state().playing = true;
    engine::RegisterRenderTypes();
    engine::Resources::SetRoots({CHAINFALL_BUILD_CONTENT_DIR});
    engine::InstallContentLoaders();

    engine::PlatformOptions options;
    options.title = "chainfall physics sandbox";
    options.headless = headless;
    std::string error;
    auto platform = engine::Platform::Create(options, error);
    if (!platform) {
        engine::Log::Error("{}", error);
        return 1;
    }
    engine::RenderSystem::Get().SetBackend(platform->CreateRenderBackend());
    engine::InputSystem::Install();
    engine::PhysicsWorld::Install();
    engine::RenderSystem::Install();
    // The source refers to the platform and is registered by pointer, so both locals must stay
    // alive for as long as frames run.
    engine::PlatformEventSource windowEvents(*platform);
    engine::InputSystem::AddSource(&windowEvents);
    BuildScene(headless);

    double last = platform->Now();
    for (int frame = 0; (frames < 0 || frame < frames) && !engine::Application::quitRequested(); ++frame) {
        double now = platform->Now();
        // Headless frames advance by a fixed 1/60 s, so the simulation does not depend on the
        // machine's speed; a window follows real elapsed time.
        float dt = headless ? 1.0f / 60.0f : static_cast<float>(now - last);
        last = now;
        platform->Clear();
        engine::Runtime::Get().Frame(dt);
        // The shot is taken on the last frame, after it is drawn and before it is presented: with
        // --frames 300 that is frame 299. Without --frames the count stays -1 and nothing is
        // saved.
        if (!screenshot.empty() && frame + 1 == frames) {
            if (auto saved = engine::ScreenCapture::SaveScreenshot(screenshot); !saved)
                engine::Log::Error("screenshot: {}", saved.error().ToString());
        }
        platform->Present();
    }
    // The runtime is reset while the render backend still exists, and the backend is released
    // before the platform that created it goes out of scope.
    engine::Runtime::Get().Reset();
    engine::RenderSystem::Get().SetBackend(nullptr);
    return 0;
}
