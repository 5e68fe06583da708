#pragma once
#include <memory>
#include <string>

namespace engine {

// Game analytics: standard events carry one text parameter, custom events one integer.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void StandardEvent(const std::string& name, const std::string& parameter) = 0;
    virtual void CustomEvent(const std::string& name, int value) = 0;
};

// The process's analytics backend; a recording backend until the app installs another.
class Analytics {
public:
    static IAnalytics& Get();
    static void Install(std::unique_ptr<IAnalytics> backend);
};

}  // namespace engine
