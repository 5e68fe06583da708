#pragma once
#include <functional>
#include <vector>

#include "engine/core/engine_system.h"

namespace engine {

// Service reports (an ad loaded, a video finished) never arrive inside the call that caused
// them: backends post them here and they run at the start of the next frame, in order.
class DeferredReports : public EngineSystem {
public:
    static DeferredReports& Get();
    // Joins the frame loop; later calls do nothing.
    static void Install();

    void Post(std::function<void()> report);
    int pending() const { return static_cast<int>(queue_.size()); }
    void Clear() { queue_.clear(); }

    int systemOrder() const override;
    void OnFrameBegin() override;

private:
    DeferredReports();
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> running_;
};

}  // namespace engine
