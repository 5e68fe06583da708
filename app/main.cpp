#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "game/bot/bot_policy.h"

// Exit codes: 0 done, 1 the game could not start or finish what was asked, 2 a command line
// it cannot follow.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "chainfall: %s\n\n%s", error.c_str(), app::UsageText().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    if (options->bot && !game::ParseBotPolicy(options->botPolicy)) {
        std::fprintf(stderr, "chainfall: --bot-policy takes greedy or random, not '%s'\n\n%s",
                     options->botPolicy.c_str(), app::UsageText().c_str());
        return 2;
    }
    return app::GameApp(*options, argv[0]).Run();
}
