#pragma once
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/platform/platform_event.h"

namespace engine {

class EventSource;
class InputRecorder;

// Step 1 of the frame: gathers the frame's platform events, tells the game about the window,
// and fixes Input for the frame. Events come from the sources in the order they were added
// (the window, an input script), then from the queue (events a test or a tool pushes).
// Window events go on as application events first: quit asks the application to quit, focus
// gained or lost reaches OnApplicationFocus, minimised or restored reaches OnApplicationPause.
// Then Input::ProcessEvents reads all of them, so what Update reads is the same whatever
// drives the frame: the window, a script or a test.
class InputSystem final : public EngineSystem {
public:
    // Joins the frame loop; later calls do nothing.
    static void Install();

    // A source is polled every frame until removed, or until Runtime::Reset, which forgets
    // every source (their owners add them again for the next world).
    static void AddSource(EventSource* source);
    static void RemoveSource(EventSource* source);
    // Events read at step 1 of the next frame, after the sources' events, in the order pushed.
    static void Push(PlatformEvent event);
    static void Push(const std::vector<PlatformEvent>& events);
    // Hands every frame's events, whatever their source, to `recorder` (nullptr: none). The
    // recorder is not owned and must outlive its use or be taken away first.
    static void SetRecorder(InputRecorder* recorder);

    int systemOrder() const override;
    void OnFrameBegin() override;
    // Forgets the sources, the recorder, the queue and the input state: the clock they refer to restarted.
    void OnReset() override;

private:
    static InputSystem& Get();
    InputSystem() = default;

    std::vector<EventSource*> sources_;
    std::vector<PlatformEvent> queued_;
    std::vector<PlatformEvent> frameEvents_;
    InputRecorder* recorder_ = nullptr;
};

}  // namespace engine
