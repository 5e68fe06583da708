/*
 * Collects the content folders that exist, as canonical paths; missing ones are dropped, so the
 * list can be empty, even with an override.
 */
#include "app/content_roots.h"

#include <filesystem>

namespace app {

std::vector<std::string> ContentRoots(const std::string& overrideDir, const std::string& executable) {
    namespace fs = std::filesystem;
    std::vector<std::string> roots;
    auto add = [&](const fs::path& p) {
        std::error_code ec;
        if (!p.empty() && fs::is_directory(p, ec)) roots.push_back(fs::weakly_canonical(p, ec).string());
    };
    if (!overrideDir.empty()) {
        add(overrideDir);
        return roots;
    }
    add(CHAINFALL_SOURCE_CONTENT_DIR);
    add(CHAINFALL_BUILD_CONTENT_DIR);
    // A copied build: content beside bin/.
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(executable, ec);
    // Two levels up from the binary: /opt/game/bin/app gives /opt/game/content.
    if (!exe.empty()) add(exe.parent_path().parent_path() / "content");
    return roots;
}

}  // namespace app
