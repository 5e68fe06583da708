#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where a reader or writer is inside a JSON document, kept as a stack of keys and indices so
// an error can say "/components/2/fields/speed" instead of just "wrong type".
class JsonPath {
public:
    void Push(std::string_view key) { segments_.emplace_back(key); }
    void Push(size_t index) { segments_.push_back(std::to_string(index)); }
    void Pop() { segments_.pop_back(); }

    size_t depth() const { return segments_.size(); }
    bool empty() const { return segments_.empty(); }

    // A JSON pointer ("" for the document itself); '~' and '/' inside keys are escaped the
    // standard way so a path always leads back to exactly one value.
    std::string ToString() const;

private:
    std::vector<std::string> segments_;
};

}  // namespace engine
