#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

// Appends one JSON object per line to a file (and keeps them in memory for tests). Used by
// the recording service backends; a file that cannot be written is logged once and skipped.
class JsonLinesLog {
public:
    explicit JsonLinesLog(std::string path = "");
    void SetPath(std::string path);
    void Append(nlohmann::json entry);
    const std::vector<nlohmann::json>& entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::string path_;
    bool warned_ = false;
    std::vector<nlohmann::json> entries_;
};

}  // namespace engine
