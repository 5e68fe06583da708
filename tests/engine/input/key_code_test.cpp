/*
 * Checks the lookup from a key's name to its KeyCode, where upper and lower case both work and an
 * unmatched name gives nullopt.
 */
#include "engine/input/key_code.h"

#include <gtest/gtest.h>

using engine::KeyCode;

namespace {

TEST(KeyCodes, NamesUsedInScriptsFindTheirKeys) {
    struct Case {
        const char* name;
        std::optional<KeyCode> key;
    };
    // A lone f is the letter, while f13 and f1x must not fall back to F or F1.
    const Case cases[] = {
        {"escape", KeyCode::Escape}, {"Space", KeyCode::Space},      {"a", KeyCode::A},
        {"Z", KeyCode::Z},           {"7", KeyCode::Alpha7},         {"ctrl", KeyCode::LeftControl},
        {"f1", KeyCode::F1},         {"F12", KeyCode::F12},          {"enter", KeyCode::Return},
        {"f13", std::nullopt},       {"f1x", std::nullopt},          {"f", KeyCode::F},
        {"", std::nullopt},          {"hyperdrive", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::KeyCodeFromName(c.name), c.key);
    }
}

}  // namespace
