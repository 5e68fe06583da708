#pragma once
// Shared set-up for UI tests: an empty world on a 720 x 1280 screen (a draw recorder, or the
// software renderer on a headless surface), fonts from the built content, and pointer and
// keyboard input queued for step 1 of the frame, the path the window's events take.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/key_code.h"
#include "engine/render/draw_recorder.h"
#include "engine/render/render_system.h"
#include "engine/serial/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_object.h"
#include "engine/ui/ui_system.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/software_surface.h"

namespace ui_test {

using engine::PlatformEvent;

class UiTest : public testing_support::EngineTestWith<engine::InputSystem, engine::UiSystem, engine::RenderSystem> {
public:
    void SetUp() override {
        EngineTestWith::SetUp();
        engine::RegisterUiTypes();
        const char* content = std::getenv("CHAINFALL_CONTENT_DIR");
        engine::Resources::SetRoots({content ? content : "content"});
        UseRecorder();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::RenderSystem::Get().SetBackend(nullptr);
        platform_.reset();
    }

    engine::DrawRecorder& UseRecorder(int width = 720, int height = 1280) {
        auto recorder = std::make_unique<engine::DrawRecorder>(width, height);
        recorder_ = recorder.get();
        engine::RenderSystem::Get().SetBackend(std::move(recorder));
        return *recorder_;
    }

    // The headless platform: the software renderer drawing onto an RGBA surface.
    void UseSoftwareSurface(int width, int height) {
        recorder_ = nullptr;
        std::string error;
        ASSERT_TRUE(testing_support::UseSoftwareSurface(platform_, width, height, error)) << error;
    }

    // An overlay canvas whose UI units are screen pixels (its reference size is the screen's).
    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", bool raycaster = true) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(engine::kUiLayer);
        auto* canvas = go->AddComponent<engine::Canvas>();
        go->AddComponent<engine::CanvasScaler>();
        if (raycaster) go->AddComponent<engine::GraphicRaycaster>();
        return canvas;
    }

    engine::EventSystem* MakeEventSystem() {
        return engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    // A child rectangle centred on its anchor point unless told otherwise.
    static engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                                           engine::Vector2 size, engine::Vector2 anchorMin = {0.5f, 0.5f},
                                           engine::Vector2 anchorMax = {0.5f, 0.5f}) {
        return engine::CreateUiObject(
            name, parent, {.anchorMin = anchorMin, .anchorMax = anchorMax, .anchoredPosition = position, .sizeDelta = size});
    }

    static engine::Image* MakeImage(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                                    engine::Vector2 size, engine::Color color = engine::Color::white()) {
        auto* image = MakeRect(name, parent, position, size)->gameObject()->AddComponent<engine::Image>();
        image->color = color;
        return image;
    }

    // --- input: one frame per call, its step 1 reading the events ---
    void Frame(const std::vector<PlatformEvent>& events = {}) {
        engine::InputSystem::Push(events);
        Step();
    }
    static PlatformEvent Mouse(PlatformEvent::Type type, engine::Vector2 at) {
        PlatformEvent e;
        e.type = type;
        e.x = at.x;
        e.y = at.y;
        e.button = 0;
        return e;
    }
    void MoveTo(engine::Vector2 at) { Frame({Mouse(PlatformEvent::Type::MouseMove, at)}); }
    void Press(engine::Vector2 at) {
        Frame({Mouse(PlatformEvent::Type::MouseMove, at), Mouse(PlatformEvent::Type::MouseDown, at)});
    }
    void Release(engine::Vector2 at) {
        Frame({Mouse(PlatformEvent::Type::MouseMove, at), Mouse(PlatformEvent::Type::MouseUp, at)});
    }
    void Click(engine::Vector2 at) {
        Press(at);
        Release(at);
    }
    void Type(const std::string& text) {
        PlatformEvent e;
        e.type = PlatformEvent::Type::TextInput;
        e.text = text;
        Frame({e});
    }
    static PlatformEvent KeyEvent(PlatformEvent::Type type, engine::KeyCode key) {
        PlatformEvent e;
        e.type = type;
        e.key = static_cast<int>(key);
        return e;
    }
    void Key(engine::KeyCode key) {
        Frame({KeyEvent(PlatformEvent::Type::KeyDown, key), KeyEvent(PlatformEvent::Type::KeyUp, key)});
    }
    // A key pressed while another is held (Shift + Left).
    void KeyWith(engine::KeyCode held, engine::KeyCode key) {
        Frame({KeyEvent(PlatformEvent::Type::KeyDown, held), KeyEvent(PlatformEvent::Type::KeyDown, key),
               KeyEvent(PlatformEvent::Type::KeyUp, key)});
        Frame({KeyEvent(PlatformEvent::Type::KeyUp, held)});
    }

    engine::DrawRecorder* recorder_ = nullptr;
    std::unique_ptr<engine::Platform> platform_;
};

}  // namespace ui_test
