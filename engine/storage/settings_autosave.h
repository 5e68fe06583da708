#pragma once
#include "engine/core/engine_system.h"

namespace engine {

// Joins the frame loop so that settings changed during a frame are on disk at its end and
// nothing is left unsaved on quit. Install at start-up; later calls do nothing.
class SettingsAutosave : public EngineSystem {
public:
    static void Install();

    // After end-of-frame routines and captures, so values they set are saved the same frame.
    int systemOrder() const override;
    void OnEndOfFrame() override;
    void OnQuit() override;

private:
    SettingsAutosave();
};

}  // namespace engine
