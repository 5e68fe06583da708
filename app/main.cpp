#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"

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
    // Refused rather than ignored: a run that asked for the bot's summary must not end as if
    // the bot had played.
    if (options->bot) {
        std::fputs("chainfall: --bot: the bot is not available in this build\n", stderr);
        return 2;
    }
    return app::GameApp(*options, argv[0]).Run();
}
