/*
 * Holds service callbacks in a queue until the frame loop calls OnFrameBegin, which runs them in
 * posting order.
 */
#include "engine/services/deferred_reports.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/system_order.h"

namespace engine {

DeferredReports::DeferredReports() = default;

DeferredReports& DeferredReports::Get() {
    static DeferredReports reports;
    return reports;
}

void DeferredReports::Install() { Runtime::Get().AddSystem(&Get()); }

int DeferredReports::systemOrder() const { return system_order::kDeferredReports; }

void DeferredReports::Post(std::function<void()> report) { queue_.push_back(std::move(report)); }

void DeferredReports::OnFrameBegin() {
    // Reports posted while these run wait for the next frame.
    running_.swap(queue_);
    for (auto& report : running_) {
        // Exceptions are caught per report, so one that throws does not stop the rest.
        try {
            report();
        } catch (const std::exception& e) {
            Log::Error("exception in a service report: {}", e.what());
        } catch (...) {
            Log::Error("unknown exception in a service report");
        }
    }
    // running_ must be empty before the next swap, or finished reports would return to queue_ and
    // run again.
    running_.clear();
}

}  // namespace engine
