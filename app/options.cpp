/*
 * Turns the command line into an Options value in one pass from left to right, then checks the
 * combinations that no single option can judge. The first problem found ends the parse with a
 * message in `error` and no options, so the caller gets a whole set or nothing. A repeated option
 * overwrites the earlier value. The bot policy's name is stored as typed; main checks it before
 * the game is built.
 */
#include "app/options.h"

#include <cmath>

#include "engine/core/option_value.h"

namespace app {

using engine::ParseOptionNumber;
using engine::TakeOptionValue;

// The defaults and limits in this text are typed by hand: 36000 repeats kHeadlessFrameCap, and
// seed 1, 1/60 and greedy repeat the initial values in Options, so a change there has to be made
// here too.
std::string UsageText() {
    return "usage: chainfall [options]\n"
           "  --help               show this text\n"
           "  --level N            start straight in level N\n"
           "  --scene NAME         start in the named scene (\"map\", \"level3\", ...; \"demo\" shows\n"
           "                       what the renderer draws)\n"
           "  --headless           no window, fixed clock, full speed; draws only the last frame and\n"
           "                       ends when the level has ended (and the script is done), printing\n"
           "                       a JSON summary of the run on standard output\n"
           "  --frames N           quit after N frames (headless runs stop at 36000 without it)\n"
           "  --screenshot FILE    save the last frame as PNG (a window needs --frames)\n"
           "  --seed S             seed of the game's random numbers (default 1)\n"
           "  --fixed-delta SEC    frame length of headless runs (default 1/60)\n"
           "  --script FILE        play scripted input from FILE (a recording also sets the seed,\n"
           "                       the scene, the screen and every frame's length)\n"
           "  --record FILE        write the game's input to FILE, to play again with --script\n"
           "  --bot                the playtesting bot plays the level\n"
           "  --bot-policy NAME    how the bot chooses chains: greedy (default) or random;\n"
           "                       implies --bot\n"
           "  --summary FILE       also write the run's JSON summary to FILE\n"
           "  --gallery            show every sprite and play sounds on click\n"
           "  --debug-keys         enable the developer keys (space, w, l, r)\n"
           "  --data-dir DIR       keep settings and logs in DIR (a headless run without it keeps\n"
           "                       nothing)\n"
           "  --content-dir DIR    read content from DIR\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line still ends in an error
            // and exit code 2 instead of the help text.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--gallery") {
            o.gallery = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--bot-policy") {
            // The index goes along so that the value is used up as well: after "--bot-policy
            // random" the loop continues behind "random" and does not meet it as an unknown
            // option.
            if (!TakeOptionValue(args, i, o.botPolicy, error)) return std::nullopt;
            o.bot = true;
        } else if (a == "--debug-keys") {
            o.debugKeys = true;
        } else if (a == "--frames") {
            if (!TakeOptionValue(args, i, v, error)) return std::nullopt;
            // Refusing negative counts keeps -1 free to mean that no limit was given. Zero passes
            // here and is judged again below when a screenshot is wanted.
            if (!ParseOptionNumber(v, o.frames) || o.frames < 0) {
                error = "--frames takes a whole number >= 0, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--level") {
            if (!TakeOptionValue(args, i, v, error)) return std::nullopt;
            // GameApp takes a level of 0 or less as none chosen, so such a number must not get
            // through.
            if (!ParseOptionNumber(v, o.level) || o.level < 1) {
                error = "--level takes a level number >= 1, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!TakeOptionValue(args, i, v, error)) return std::nullopt;
            if (!ParseOptionNumber(v, o.seed)) {
                error = "--seed takes a whole number, not '" + v + "'";
                return std::nullopt;
            }
            // Kept apart from the value because --seed 1 equals the default, yet must still win
            // over a recording's seed or one drawn from the clock.
            o.seedGiven = true;
        } else if (a == "--fixed-delta") {
            if (!TakeOptionValue(args, i, v, error)) return std::nullopt;
            // NaN needs the isfinite test, since it compares false with both bounds and would slip
            // through. Exactly 1 is accepted, 0 is not.
            if (!ParseOptionNumber(v, o.fixedDelta) || !std::isfinite(o.fixedDelta) || o.fixedDelta <= 0 ||
                o.fixedDelta > 1) {
                error = "--fixed-delta takes seconds between 0 and 1, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            if (!TakeOptionValue(args, i, o.screenshot, error)) return std::nullopt;
        } else if (a == "--script") {
            if (!TakeOptionValue(args, i, o.script, error)) return std::nullopt;
        } else if (a == "--record") {
            if (!TakeOptionValue(args, i, o.record, error)) return std::nullopt;
        } else if (a == "--summary") {
            if (!TakeOptionValue(args, i, o.summary, error)) return std::nullopt;
        } else if (a == "--scene") {
            if (!TakeOptionValue(args, i, o.scene, error)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!TakeOptionValue(args, i, o.dataDir, error)) return std::nullopt;
        } else if (a == "--content-dir") {
            if (!TakeOptionValue(args, i, o.contentDir, error)) return std::nullopt;
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    // Checks between options wait for the end of the loop, so the order of typing does not matter.
    // Below 1 covers both the unset -1 and an explicit 0.
    if (!o.screenshot.empty() && !o.headless && o.frames < 1) {
        error = "--screenshot saves the last frame, so a window needs --frames N with N >= 1";
        return std::nullopt;
    }
    // Only headless runs reach this with 0, as a window has returned above. Without --frames the
    // count is still -1 and passes, because GameApp then sets a limit of its own.
    if (!o.screenshot.empty() && o.frames == 0) {
        error = "--screenshot saves the last frame, and --frames 0 runs none";
        return std::nullopt;
    }
    if (o.bot && !o.script.empty()) {
        error = "--bot and --script both play the game: choose one";
        return std::nullopt;
    }
    // The emptiness test matters when neither option is given: both strings are then equal, which
    // is no conflict.
    if (!o.record.empty() && o.record == o.script) {
        error = "--record would overwrite the --script it plays";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
