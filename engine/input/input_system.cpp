/*
 * Runs the input step of a frame: OnFrameBegin polls the sources into frameEvents_, appends the
 * queue, and passes that one list to the recorder, the window event forwarding and Input, in that
 * order. The static methods all work on the single instance behind Get. Sources and the recorder
 * are held as plain pointers and are not deleted here, so their owners must remove them before
 * destroying them.
 */
#include "engine/input/input_system.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/runtime.h"
#include "engine/core/system_order.h"
#include "engine/core/time.h"
#include "engine/input/event_source.h"
#include "engine/input/input.h"
#include "engine/input/input_recorder.h"

namespace engine {
namespace {

void ForwardWindowEvents(const std::vector<PlatformEvent>& events) {
    using Type = PlatformEvent::Type;
    auto& runtime = Runtime::Get();
    for (const PlatformEvent& e : events) {
        switch (e.type) {
            case Type::Quit: Application::Quit(); break;
            case Type::FocusGained: runtime.SendApplicationFocus(true); break;
            case Type::FocusLost: runtime.SendApplicationFocus(false); break;
            case Type::Minimized: runtime.SendApplicationPause(true); break;
            case Type::Restored: runtime.SendApplicationPause(false); break;
            default: break;
        }
    }
}

}  // namespace

InputSystem& InputSystem::Get() {
    // Never destroyed, like the runtime it joins.
    static InputSystem* system = new InputSystem();
    return *system;
}

void InputSystem::Install() { Runtime::Get().AddSystem(&Get()); }

void InputSystem::AddSource(EventSource* source) {
    auto& sources = Get().sources_;
    // Adding a source twice has no effect; a second entry would poll it twice a frame.
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
}

void InputSystem::RemoveSource(EventSource* source) { std::erase(Get().sources_, source); }

void InputSystem::Push(PlatformEvent event) { Get().queued_.push_back(std::move(event)); }

void InputSystem::Push(const std::vector<PlatformEvent>& events) {
    auto& queued = Get().queued_;
    queued.insert(queued.end(), events.begin(), events.end());
}

void InputSystem::SetRecorder(InputRecorder* recorder) { Get().recorder_ = recorder; }

int InputSystem::systemOrder() const { return system_order::kInput; }

void InputSystem::OnFrameBegin() {
    const TimeState& clock = Time::state();
    // unscaledTime already includes this frame's length, so at time 10.5 with a length of 0.5 the
    // frame began at 10.0.
    const double frameStart = clock.unscaledTime - static_cast<double>(clock.unscaledDeltaTime);
    frameEvents_.clear();
    for (EventSource* source : sources_) source->Poll(frameStart, frameEvents_);
    frameEvents_.insert(frameEvents_.end(), queued_.begin(), queued_.end());
    // Emptied before the window events go out, so an event pushed while they are handled waits in
    // the queue for the next frame.
    queued_.clear();
    if (recorder_) recorder_->RecordFrame(frameStart, clock.unscaledDeltaTime, frameEvents_);
    ForwardWindowEvents(frameEvents_);
    Input::ProcessEvents(frameEvents_);
}

void InputSystem::OnReset() {
    sources_.clear();
    queued_.clear();
    frameEvents_.clear();
    recorder_ = nullptr;
    Input::Reset();
}

}  // namespace engine
