#include "engine/core/same_name.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(SameNameIgnoringCase, FoldsOnlyTheCaseOfAsciiLetters) {
    struct Case {
        std::string_view a, b;
        bool same;
    };
    const Case cases[] = {
        {"PingPong", "pingpong", true},
        {"CLAMPFOREVER", "ClampForever", true},
        {"", "", true},
        {"Loop", "Loops", false},        // a prefix is not the name
        {"Loop", "Lo0p", false},
        {"in-out", "IN-OUT", true},      // other characters must match as they are
        {"a@b", "a`b", false},           // '@' and '`' differ only in the bit that folds letters
        {"[x]", "{x}", false},           // so do '[' and '{'
        {"\xc3\x89t\xc3\xa9", "\xc3\xa9t\xc3\xa9", false},  // UTF-8 letters stay as they are
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.a << "' and '" << c.b << "'");
        EXPECT_EQ(engine::SameNameIgnoringCase(c.a, c.b), c.same);
        EXPECT_EQ(engine::SameNameIgnoringCase(c.b, c.a), c.same);
    }
}

}  // namespace
