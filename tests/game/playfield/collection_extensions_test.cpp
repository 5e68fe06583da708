/*
 * Pins down the two forms of ToQueryString, chosen by the map's value type: text values are copied
 * raw, JSON values are converted to text and percent-escaped. Both write key=value pairs in the
 * map's sorted order and leave keys unescaped.
 */
#include "game/playfield/collection_extensions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using game::CollectionExtensions;
using Json = nlohmann::json;

TEST(CollectionExtensions, TextValuesAreWrittenAsTheyAreInKeyOrderJoinedByAmpersands) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> dictionary;
        std::string expected;
    };
    // In the last row b is listed before a, but std::map sorts them. The empty value of c still
    // keeps its key and equals sign.
    const Case cases[] = {
        {"empty", {}, ""},
        {"one entry has no ampersand", {{"q", "a b"}}, "q=a b"},
        {"keys in order, nothing escaped", {{"b", "2&3"}, {"a", "x=y"}, {"c", ""}}, "a=x=y&b=2&3&c="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CollectionExtensions::ToQueryString(c.dictionary), c.expected);
    }
}

TEST(CollectionExtensions, ObjectValuesAreTurnedIntoTextAndUrlEscapedWhileKeysAreNot) {
    struct Case {
        const char* name;
        std::map<std::string, Json> dictionary;
        std::string expected;
    };
    // JSON strings lose their quotes before escaping, and null becomes empty text. The array is
    // first written as [1,2], then its brackets and comma are escaped, giving %5B1%2C2%5D.
    const Case cases[] = {
        {"empty", {}, ""},
        {"a space is escaped; one entry has no ampersand", {{"q", "a b"}}, "q=a%20b"},
        {"the unreserved characters stay", {{"v", "AZaz09-._~"}}, "v=AZaz09-._~"},
        {"reserved characters are escaped, the key is not", {{"k y", "a&b=c/d?e+f%"}},
         "k y=a%26b%3Dc%2Fd%3Fe%2Bf%25"},
        {"text beyond ASCII is escaped byte by byte", {{"t", "\xC3\xA9"}}, "t=%C3%A9"},
        {"numbers, booleans and null", {{"a", 22}, {"b", 1.5}, {"c", true}, {"d", nullptr}}, "a=22&b=1.5&c=true&d="},
        {"a nested value is written as JSON", {{"l", Json::array({1, 2})}}, "l=%5B1%2C2%5D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CollectionExtensions::ToQueryString(c.dictionary), c.expected);
    }
}

}  // namespace
