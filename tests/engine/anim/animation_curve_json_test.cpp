/*
 * Exercises the JSON form of an animation curve in both directions. One test writes a curve to
 * text and reads it back, one pins the layout that is written, and two feed hand-written documents
 * to the reader, good ones and bad ones. Reading yields a result that holds either a curve or an
 * error, so the tests check ok() before they touch the value or the error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/animation_curve_json.h"

using engine::AnimationCurve;
using engine::AnimationCurveFromJson;
using engine::WrapMode;
using nlohmann::json;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(AnimationCurveJson, RoundTripsKeysInfiniteTangentsAndWrapModesThroughText) {
    AnimationCurve written{{0.0f, 1.0f, 0.0f, 0.1f},
                           {0.35f, -2.75f, 1.0f / 3.0f, kInf},
                           {1.5f, 4.0f, -kInf, 7.25f}};
    written.preWrapMode = WrapMode::PingPong;
    written.postWrapMode = WrapMode::Loop;

    // JSON has no number for infinity, so infinite tangents travel as strings. Going through
    // dump() and parse() shows that they, and inexact floats such as 0.1f, survive as real text.
    const std::string text = engine::ToJson(written).dump();
    EXPECT_NE(text.find("\"Infinity\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"-Infinity\""), std::string::npos) << text;

    auto read = AnimationCurveFromJson(json::parse(text));
    ASSERT_TRUE(read.ok()) << read.error().ToString();
    const AnimationCurve& back = read.value();
    ASSERT_EQ(back.length(), written.length());
    for (int i = 0; i < back.length(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].time, written[i].time);
        EXPECT_EQ(back[i].value, written[i].value);
        EXPECT_EQ(back[i].inTangent, written[i].inTangent);
        EXPECT_EQ(back[i].outTangent, written[i].outTangent);
    }
    EXPECT_EQ(back.preWrapMode, WrapMode::PingPong);
    EXPECT_EQ(back.postWrapMode, WrapMode::Loop);
    // The keys span 0 to 1.5 s. -0.7 goes through PingPong and 2.2 through Loop, both landing at
    // 0.7, while 0.2 and 0.9 fall in the cubic and the stepped segment.
    for (float t : {-0.7f, 0.2f, 0.9f, 2.2f}) EXPECT_EQ(back.Evaluate(t), written.Evaluate(t)) << t;
}

TEST(AnimationCurveJson, WritesTheContentLayout) {
    AnimationCurve curve{{0.0f, 0.0f, 0.0f, kInf}, {1.0f, 2.0f, 2.0f, 0.0f}};
    curve.postWrapMode = WrapMode::Loop;
    // Comparing parsed documents ignores member order and spacing, and 0 equals 0.0. preWrap was
    // never set, yet its default must still be written out.
    EXPECT_EQ(engine::ToJson(curve), json::parse(R"({"keys":[[0,0,0,"Infinity"],[1,2,2,0]],
                                                    "preWrap":"Clamp","postWrap":"Loop"})"));
}

TEST(AnimationCurveJson, ReadsWrapNamesInAnyCaseAndDefaultsToClamp) {
    struct Case {
        const char* text;
        WrapMode pre, post;
    };
    const Case cases[] = {
        {R"({"keys":[]})", WrapMode::Clamp, WrapMode::Clamp},
        {R"({"keys":[],"preWrap":"loop","postWrap":"PINGPONG"})", WrapMode::Loop, WrapMode::PingPong},
        {R"({"keys":[],"preWrap":"ClampForever","postWrap":"Once"})", WrapMode::Clamp, WrapMode::Clamp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto read = AnimationCurveFromJson(json::parse(c.text));
        ASSERT_TRUE(read.ok()) << read.error().ToString();
        EXPECT_EQ(read->preWrapMode, c.pre);
        EXPECT_EQ(read->postWrapMode, c.post);
        EXPECT_EQ(read->length(), 0);
    }
}

TEST(AnimationCurveJson, RejectsBadInputNamingThePlaceAndTheReason) {
    struct Case {
        const char* text;
        const char* path;
        const char* reason;  // a part of the message
    };
    // 1e39 is a valid double but lies beyond the float maximum of about 3.4e38, so it must be
    // refused rather than turn into infinity. Equal or falling times are errors here, although the
    // curve's own constructor sorts keys and drops duplicates.
    const Case cases[] = {
        {R"([])", "/fx", "must be an object"},
        {R"({})", "/fx", "missing \"keys\""},
        {R"({"keys":{}})", "/fx/keys", "must be an array"},
        {R"({"keys":[[0,1,0]]})", "/fx/keys/0", "[time, value, inTangent, outTangent]"},
        {R"({"keys":[5]})", "/fx/keys/0", "[time, value, inTangent, outTangent]"},
        {R"({"keys":[["x",1,0,0]]})", "/fx/keys/0/0", "time"},
        {R"({"keys":[[0,"a",0,0]]})", "/fx/keys/0/1", "value"},
        {R"({"keys":[[0,1e39,0,0]]})", "/fx/keys/0/1", "value"},
        {R"({"keys":[[0,1,0,0],[0,2,0,0]]})", "/fx/keys/1/0", "not after"},
        {R"({"keys":[[1,1,0,0],[0,2,0,0]]})", "/fx/keys/1/0", "not after"},
        {R"({"keys":[[0,1,"Inf",0]]})", "/fx/keys/0/2", "\"Inf\""},
        {R"({"keys":[[0,1,0,null]]})", "/fx/keys/0/3", "tangent"},
        {R"({"keys":[[0,1,0,1e39]]})", "/fx/keys/0/3", "tangent"},
        {R"({"keys":[],"postWrap":"Bounce"})", "/fx/postWrap", "unknown wrap mode \"Bounce\""},
        {R"({"keys":[],"preWrap":3})", "/fx/preWrap", "must be a string"},
        {R"({"keys":[],"postwrap":"Loop"})", "/fx/postwrap", "unknown curve field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The last two arguments name the source and the place of the curve within it. Errors
        // extend that place, so a bad value in the first key is reported at /fx/keys/0/1.
        auto read = AnimationCurveFromJson(json::parse(c.text), "effects.json", "/fx");
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().file, "effects.json");
        EXPECT_EQ(read.error().path, c.path);
        EXPECT_NE(read.error().reason.find(c.reason), std::string::npos) << read.error().reason;
    }
}

}  // namespace
