/*
 * Each entry is stamped with the current frame number, appended to the file when a path is set,
 * and then kept in memory whether or not the write worked.
 */
#include "engine/services/json_lines_log.h"

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

JsonLinesLog::JsonLinesLog(std::string path) : path_(std::move(path)) {}

void JsonLinesLog::SetPath(std::string path) {
    path_ = std::move(path);
    // A new path gets its own warning if it cannot be opened.
    warned_ = false;
}

void JsonLinesLog::Append(nlohmann::json entry) {
    entry["frame"] = Time::frameCount();
    if (!path_.empty()) {
        std::ofstream out(path_, std::ios::app);
        if (out) {
            out << entry.dump() << '\n';
        } else if (!warned_) {
            warned_ = true;
            Log::Warning("cannot write the service log '{}'; calls are kept in memory only", path_);
        }
    }
    entries_.push_back(std::move(entry));
}

}  // namespace engine
