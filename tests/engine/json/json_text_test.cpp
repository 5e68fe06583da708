/*
 * Tests ParseJsonText against nlohmann's own parser: valid text has to give the same document, and
 * malformed text an error with file, position and reason. Further tests pin down how repeated keys
 * are resolved and that nesting depth is not bounded by the call stack. A parse result is tested
 * for success first and only then read as a document or an error.
 */
#include "engine/json/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

using nlohmann::json;

TEST(ParseJsonText, BuildsTheSameDocumentAsTheLibraryParser) {
    const char* documents[] = {
        "null",
        "true",
        "-12",
        "18446744073709551615",
        "0.1",
        "\"caf\\u00e9 \\\"quoted\\\"\"",
        "[]",
        "{}",
        R"([1, -1, 1.5, 2.0, 9223372036854775808, "two", true, false, null, [], {}, [[1], [2, [3]]]])",
        R"({"level": {"moves": 20, "colours": [1, 2, 3], "stars": {"one": 100, "three": 300}},
            "outline": [[0, 0], [4.5, 0], [4.5, -10]], "name": "", "empty": {"a": [], "b": {}}})",
        R"([{"a": [{"b": [{"c": null}]}]}, {"d": 1}])",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        auto parsed = engine::ParseJsonText(text, "inline.json");
        ASSERT_TRUE(parsed) << parsed.error().ToString();
        EXPECT_EQ(*parsed, json::parse(text));
        // The comparison above treats 2 and 2.0 as equal, so the printed form is needed to tell
        // the number types apart.
        EXPECT_EQ(parsed->dump(), json::parse(text).dump()) << "integers, unsigned and floats stay apart";
    }
}

TEST(ParseJsonText, AKeyGivenTwiceKeepsTheLastValue) {
    auto parsed = engine::ParseJsonText(R"({"a": 1, "b": [2], "a": {"c": 3, "c": [4, 5]}, "b": "x"})", "inline.json");
    ASSERT_TRUE(parsed) << parsed.error().ToString();
    // The later value replaces the earlier one whole, even when its type differs, and the rule
    // holds inside nested objects too: c ends as the list, not 3.
    EXPECT_EQ(*parsed, json::parse(R"({"a": {"c": [4, 5]}, "b": "x"})"));
}

TEST(ParseJsonText, ErrorsGiveTheLineColumnAndByteWhereTheParserStoppedAndItsReason) {
    struct Case {
        const char* what;
        std::string text;
        const char* position;
        const char* detail;   // the parser's reason where our own wording pins it; else any
    };
    // Positions count from 1, and text that ends too early is reported one past its end. In the
    // second case the first two lines take 2 + 14 = 16 bytes, and the stray comma is column 12 of
    // the third, hence byte 28.
    const Case cases[] = {
        {"a missing value", "[1, 2,, 3]", "line 1, column 7 (byte 7)", nullptr},
        {"on a later line", "{\n  \"count\": 1,\n  \"speed\": ,\n}", "line 3, column 12 (byte 28)", nullptr},
        {"unclosed", "{\n  \"count\": 1\n", "line 3, column 1 (byte 16)", nullptr},
        {"trailing text", "{} x", "line 1, column 4 (byte 4)", nullptr},
        {"empty", "", "line 1, column 1 (byte 1)", nullptr},
        {"a number too large for a double", "{\"precise\":\n 1e999}", "line 2, column 6 (byte 18)",
         "number overflow parsing '1e999'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto parsed = engine::ParseJsonText(c.text, "inline.json");
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error().file, "inline.json");
        EXPECT_EQ(parsed.error().path, "");
        const std::string& reason = parsed.error().reason;
        const std::string start = std::string("malformed JSON at ") + c.position + ": ";
        // Searching backwards from index 0 can match only at the very start, so this is a prefix
        // test.
        ASSERT_EQ(reason.rfind(start, 0), 0u) << reason;
        const std::string detail = reason.substr(start.size());
        if (c.detail)
            EXPECT_EQ(detail, c.detail);
        else
            EXPECT_NE(detail, "") << "the parser's reason follows the position";
        EXPECT_EQ(detail.find("[json.exception"), std::string::npos) << "the library's own prefix is dropped";
        EXPECT_EQ(detail.find("at line"), std::string::npos) << "the library's own position is dropped";
    }
}

TEST(ParseJsonText, ReadsNestingFarDeeperThanTheStackCouldRecurse) {
    const int depth = 200000;
    auto parsed = engine::ParseJsonText(std::string(depth, '[') + std::string(depth, ']'), "deep.json");
    ASSERT_TRUE(parsed) << parsed.error().ToString();
    int levels = 0;
    // Walks down by pointer instead of recursing, for the same reason the parser must. The
    // innermost array is empty, and the break there stops the loop before the null pointer is
    // looked at.
    for (const json* at = &*parsed; at->is_array(); at = at->empty() ? nullptr : &at->front()) {
        ++levels;
        if (at->empty()) break;
    }
    EXPECT_EQ(levels, depth);

    auto unclosed = engine::ParseJsonText(std::string(depth, '['), "deep.json");
    ASSERT_FALSE(unclosed);
    // All 200000 brackets are read before the missing end is noticed, one column past the last of
    // them.
    EXPECT_EQ(unclosed.error().reason.rfind("malformed JSON at line 1, column 200001 (byte 200001): ", 0), 0u)
        << unclosed.error().reason;
}
