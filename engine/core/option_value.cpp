/*
 * Looks one element past the option and changes `out` and `i` only once both checks have passed.
 */
#include "engine/core/option_value.h"

namespace engine {

bool TakeOptionValue(const std::vector<std::string>& args, size_t& i, std::string& out, std::string& error) {
    const std::string& option = args[i];
    if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = option + " needs a value";
        return false;
    }
    // A single dash passes, so "-5" is taken as a value.
    if (args[i + 1].starts_with("--")) {
        error = option + " needs a value, not the option '" + args[i + 1] + "'";
        return false;
    }
    out = args[++i];
    return true;
}

}  // namespace engine
