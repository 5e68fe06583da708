// content_check ROOT... : loads every asset, template and scene of the content roots the
// way the game does and fails (exit 1) with file, JSON path and reason for each problem.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/all_types.h"
#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "tools/content_check/content_check.h"
#include "tools/content_check/game_rules.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: content_check CONTENT_ROOT [MORE_ROOTS...]\n");
        return 2;
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    app::RegisterAllTypes();
    // Sound references in content resolve through the audio loader, silently.
    engine::AudioSystem::Start({.headless = true});
    engine::RegisterAudioResources();
    tools::ContentChecker checker(std::vector<std::string>(argv + 1, argv + argc));
    tools::AddGameContentRules(checker);
    auto problems = checker.Run();
    std::map<std::string, int> byKind;
    for (const auto& p : problems) {
        ++byKind[p.kind];
        std::printf("%s: %s\n", p.kind.c_str(), p.error.ToString().c_str());
    }
    std::printf("content_check: %d files, %zu problems\n", checker.filesChecked(), problems.size());
    for (const auto& [kind, count] : byKind) std::printf("  %s: %d\n", kind.c_str(), count);
    return problems.empty() ? 0 : 1;
}
