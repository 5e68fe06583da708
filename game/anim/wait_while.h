#pragma once
#include <functional>

namespace game {

// Keeps a routine waiting while the predicate holds: the routine resumes on the first frame
// the predicate answers false. An empty predicate holds nothing up.
class WaitWhile {
public:
    explicit WaitWhile(std::function<bool()> predicate) : m_Predicate(std::move(predicate)) {}

    std::function<bool()> m_Predicate;

    bool keepWaiting() const;
};

}  // namespace game
