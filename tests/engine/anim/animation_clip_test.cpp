/*
 * Tests animation clips from their data to their effect on objects. The first cases work on a bare
 * clip and check which events a stretch of time passes and how time wraps. The next read clips
 * from JSON, with a small loader standing in for real assets, and check that errors name the exact
 * spot. The last ones build objects, run clips through the mixer as Begin, Add per clip, then
 * Apply, and look at the component fields, or send events and read the shared call list.
 */
#include "engine/anim/animation_clip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip_json.h"
#include "engine/anim/clip_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/serial/reflect.h"
#include "tests/engine/anim/anim_test_support.h"

using namespace engine;
using anim_test::Tinted;
using nlohmann::json;

namespace clip_test {

// Registers nothing with AnimatedProperty: clips reach its fields through reflection.
class Gauge : public Behaviour {
public:
    float level = 0.0f;
    // An int beside the float and the colour, so that reflection is tested with rounding and with
    // a single colour channel as well.
    int notches = 0;
    Color tint = Color::white();
};

// An asset a "face" property swaps, as a renderer's sprite would be.
struct Face {
    std::string name;
};

class Portrait : public Behaviour {
public:
    std::shared_ptr<Face> face;
    static void RegisterProperties() {
        // Assets cannot be blended like numbers, so this property is registered with a setter
        // alone, which takes over the shared pointer.
        AnimatedProperty::RegisterAsset<Portrait, Face>(
            "face", [](Portrait& p, std::shared_ptr<Face> f) { p.face = std::move(f); });
    }
};

}  // namespace clip_test

// Lists the fields a curve may address by name. It stands outside the namespace and so uses the
// qualified type name, while the curves below say just "Gauge".
REFLECT(clip_test::Gauge, level, notches, tint)

namespace {

using clip_test::Face;
using clip_test::Gauge;
using clip_test::Portrait;

class AnimationClipTest : public anim_test::AnimTest {
protected:
    // The base comes first: it sets up the world and registers the Tinted and Receiver helpers,
    // and Portrait is then added to them.
    void SetUp() override {
        AnimTest::SetUp();
        Portrait::RegisterProperties();
    }

    // Loads "Faces/<name>" as a Face; anything else is missing.
    static std::shared_ptr<void> Faces(std::string_view path, std::type_index type, Error& err) {
        // Type and prefix must both match. "Faces/" is six characters long, so "Faces/shut" gives
        // a Face named "shut", while "Elsewhere/x" gives null and a reason.
        if (type != typeid(Face) || path.substr(0, 6) != "Faces/") {
            err.reason = "not found";
            return nullptr;
        }
        // The pointer still destroys a Face after becoming shared_ptr<void>, because its deleter
        // was fixed when it was made. Whoever reads it must cast back to Face.
        return std::make_shared<Face>(Face{std::string(path.substr(6))});
    }
};

TEST(AnimationClipEvents, ArePassedOncePerLoopInTheOrderPlaybackMeetsThem) {
    AnimationClip clip;
    clip.length = 1.0f;
    // Added out of time order on purpose; the expected lists need them sorted as a, b, c.
    clip.AddEvent({0.75f, "c", {}});
    clip.AddEvent({0.0f, "a", {}});
    clip.AddEvent({0.5f, "b", {}});
    struct Case {
        ClipWrapMode mode;
        double from, to;
        bool includeFrom;
        std::vector<std::string> expected;
    };
    // A stretch leaves out its start unless includeFrom is set and takes in its end, so stretches
    // laid end to end pass an event once. From 0.5 to 0.6 event b is not repeated, while 1.9 to
    // 2.0 meets a exactly at the wrap. Looping from 0.6 to 2.6 meets c at 0.75, a at 1, b at 1.5,
    // c at 1.75, a at 2 and b at 2.5. A stretch that runs backwards passes nothing.
    const Case cases[] = {
        {ClipWrapMode::Once, 0.0, 0.5, true, {"a", "b"}},
        {ClipWrapMode::Once, 0.0, 0.5, false, {"b"}},
        {ClipWrapMode::Once, 0.5, 0.6, false, {}},
        {ClipWrapMode::Once, 0.6, 3.0, false, {"c"}},
        {ClipWrapMode::Loop, 0.6, 2.6, false, {"c", "a", "b", "c", "a", "b"}},
        {ClipWrapMode::Loop, 1.9, 2.0, false, {"a"}},
        // Back and forth over 2 s: out 0 -> 1, back 1 -> 0 (c at 1.25, b at 1.5, a at 2).
        {ClipWrapMode::PingPong, 0.6, 2.0, false, {"c", "c", "b", "a"}},
        {ClipWrapMode::Loop, 0.7, 0.6, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.mode) << " " << c.from << " -> " << c.to);
        std::vector<int> passed;
        clip.EventsPassed(c.from, c.to, c.includeFrom, c.mode, passed);
        std::vector<std::string> names;
        // The results are indices into events(), which is in time order, not the order of the
        // AddEvent calls.
        for (int i : passed) names.push_back(clip.events()[static_cast<size_t>(i)].function);
        EXPECT_EQ(names, c.expected);
    }
}

TEST(AnimationClipTime, WrapsByMode) {
    AnimationClip clip;
    clip.length = 2.0f;
    struct Case {
        ClipWrapMode mode;
        double time;
        float expected;
    };
    // With a length of 2, Once and ClampForever hold at the ends, and Loop takes the remainder: 5
    // gives 1, and 4 gives 0 rather than 2. PingPong has a period of 4 and runs back in its second
    // half, so 3 gives 4 - 3 = 1 and 2.5 gives 1.5.
    const Case cases[] = {
        {ClipWrapMode::Once, 3.0, 2.0f}, {ClipWrapMode::ClampForever, -1.0, 0.0f}, {ClipWrapMode::Loop, 5.0, 1.0f},
        {ClipWrapMode::Loop, 4.0, 0.0f}, {ClipWrapMode::PingPong, 3.0, 1.0f},      {ClipWrapMode::PingPong, 2.5, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // Exact comparison works because these times are all represented exactly in binary.
        EXPECT_EQ(clip.LocalTime(c.time, c.mode), c.expected);
    }
}

TEST_F(AnimationClipTest, ReadsCurvesAssetKeysAndEventsFromJson) {
    const json j = {
        {"name", "Blink"},
        {"wrapMode", "Loop"},
        {"curves",
         {{{"path", "Eye"},
           {"type", "Tinted"},
           {"property", "color.a"},
           {"curve", {{"keys", {{0, 1, 0, 0}, {0.5, 0, 0, 0}}}}}}}},
        {"assetCurves",
         {{{"type", "Portrait"}, {"property", "face"}, {"keys", {{0, "Faces/open"}, {0.25, "Faces/shut"}}}}}},
        {"events",
         {{{"time", 0.4}, {"function", "Count"}, {"argument", 3}},
          {{"time", 0.1}, {"function", "Say"}, {"argument", "hi"}}}}};
    auto clip = AnimationClipFromJson(j, "anim/blink.json", "", &AnimationClipTest::Faces);
    ASSERT_TRUE(clip.ok()) << clip.error().ToString();
    const AnimationClip& c = *clip.value();
    EXPECT_EQ(c.name, "Blink");
    EXPECT_EQ(c.wrapMode, ClipWrapMode::Loop);
    // The JSON gives no length, so it comes from the alpha curve's key at 0.5; the asset key at
    // 0.25 and the event at 0.4 are earlier.
    EXPECT_EQ(c.length, 0.5f) << "the last key";
    ASSERT_EQ(c.assetCurves.size(), 1u);
    EXPECT_EQ(static_cast<Face*>(c.assetCurves[0].keys[1].asset.get())->name, "shut");
    ASSERT_EQ(c.events().size(), 2u);
    EXPECT_EQ(c.events()[0].function, "Say") << "events are kept in time order";
    // std::get throws if the argument was stored as another type, so this also checks that 3
    // stayed an int.
    EXPECT_EQ(std::get<int>(c.events()[1].argument), 3);
}

TEST_F(AnimationClipTest, ClipErrorsNameTheFileAndPath) {
    struct Case {
        json clip;
        const char* path;
        const char* reason;
    };
    // A valid curve placed before the broken one, so the expected path has index 1 and a reader
    // that always reports 0 would fail.
    const json goodCurve = {{"property", "localPosition.x"}, {"curve", {{"keys", {{0, 0, 0, 0}}}}}};
    // The paths lead to the smallest faulty part: "/assetCurves/0/keys/0/1" is the second element,
    // the asset path, of the first key of the first asset curve. A misspelled field such as
    // "evnets" is an error too, not skipped. The reason is only a piece of the full message.
    const Case cases[] = {
        {{{"wrapMode", "Sometimes"}}, "/wrapMode", "unknown wrap mode"},
        {{{"curves", {{{"property", "localScale.x"}, {"curve", {{"keys", {{0, 1}}}}}}}}},
         "/curves/0/curve/keys/0",
         "a key must be"},
        {{{"curves", {goodCurve, {{"curve", goodCurve["curve"]}}}}}, "/curves/1/property", "is missing"},
        {{{"assetCurves", {{{"type", "Portrait"}, {"property", "face"}, {"keys", {{0, "Elsewhere/x"}}}}}}},
         "/assetCurves/0/keys/0/1",
         "\"Elsewhere/x\""},
        {{{"assetCurves", {{{"type", "Portrait"}, {"property", "nose"}, {"keys", json::array()}}}}},
         "/assetCurves/0/property",
         "no asset property"},
        {{{"events", {{{"time", -1}, {"function", "Ping"}}}}}, "/events/0/time", "negative"},
        {{{"evnets", json::array()}}, "/evnets", "unknown field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto result = AnimationClipFromJson(c.clip, "anim/bad.json", "", &AnimationClipTest::Faces);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().file, "anim/bad.json");
        EXPECT_EQ(result.error().path, c.path);
        EXPECT_NE(result.error().reason.find(c.reason), std::string::npos) << result.error().reason;
    }
}

TEST_F(AnimationClipTest, MixerDrivesChannelsOfRegisteredAndReflectedPropertiesAndSwapsAssets) {
    GameObject* root = GameObject::Create("Root");
    GameObject* eye = GameObject::Create("Eye");
    eye->transform()->SetParent(root->transform());
    auto* tinted = eye->AddComponent<Tinted>();
    // Each channel gets its own value, so a write to the wrong one would show.
    tinted->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    auto* gauge = root->AddComponent<Gauge>();
    auto* portrait = root->AddComponent<Portrait>();

    AnimationClip clip;
    // Paths are relative to the mixer's root: "Eye" is its child, and an empty path is the root
    // itself.
    clip.SetCurve("Eye", "Tinted", "color.a", AnimationCurve::Linear(0, 1, 1, 0));
    clip.SetCurve("", "Gauge", "level", AnimationCurve::Linear(0, 0, 1, 10));
    clip.SetCurve("", "Gauge", "notches", AnimationCurve::Linear(0, 0, 1, 4));
    clip.SetCurve("", "Gauge", "tint.g", AnimationCurve::Constant(0, 1, 0.5f));
    clip.SetCurve("", "Transform", "localScale.y", AnimationCurve::Constant(0, 1, 3.0f));
    ClipAssetCurve faces;
    faces.type = "Portrait";
    faces.property = "face";
    faces.assetType = typeid(Face);
    faces.keys = {{0.0f, "Faces/a", std::make_shared<Face>(Face{"a"})},
                  {0.5f, "Faces/b", std::make_shared<Face>(Face{"b"})}};
    clip.assetCurves.push_back(faces);

    ClipMixer mixer;
    mixer.SetRoot(root);
    mixer.Begin();
    // At 0.75 the alpha line from 1 to 0 gives 0.25, the level 0.75 * 10 = 7.5 and the notches
    // 0.75 * 4 = 3. The face is not blended: the latest key already reached, the one at 0.5,
    // supplies "b".
    mixer.Add(clip, 0.75f, 1.0f);
    mixer.Apply();

    EXPECT_NEAR(tinted->color().a, 0.25f, 1e-5f);
    EXPECT_EQ(tinted->color().g, 0.4f) << "only alpha is animated";
    EXPECT_NEAR(gauge->level, 7.5f, 1e-5f);
    EXPECT_EQ(gauge->notches, 3) << "ints round";
    EXPECT_EQ(gauge->tint, (Color{1, 0.5f, 1, 1}));
    EXPECT_EQ(root->transform()->localScale(), (Vector3{1, 3, 1}));
    ASSERT_TRUE(portrait->face);
    EXPECT_EQ(portrait->face->name, "b");
}

TEST_F(AnimationClipTest, MixerBlendsTwoClipsByWeightAndLeavesOtherPropertiesAlone) {
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetLocalPosition({0, 9, 0});
    AnimationClip left, right;
    left.SetCurve("", "Transform", "localPosition.x", AnimationCurve::Constant(0, 1, 0.0f));
    right.SetCurve("", "Transform", "localPosition.x", AnimationCurve::Constant(0, 1, 10.0f));
    right.SetCurve("", "Transform", "localPosition.z", AnimationCurve::Constant(0, 1, 5.0f));
    ClipMixer mixer;
    mixer.SetRoot(root);
    mixer.Begin();
    // For x the weights give 0.75 * 0 + 0.25 * 10 = 2.5. Only the second clip has z, and its value
    // is divided by the weight that contributed, so it is 5 and not 0.25 * 5 = 1.25.
    mixer.Add(left, 0.0f, 0.75f);
    mixer.Add(right, 0.0f, 0.25f);
    mixer.Apply();
    EXPECT_EQ(root->transform()->localPosition(), (Vector3{2.5f, 9, 5}))
        << "x is the weighted mean, z comes from the one clip that has it, y is untouched";
}

TEST_F(AnimationClipTest, MixerReportsAMissingTargetOnceAndCarriesOn) {
    GameObject* root = GameObject::Create("Root");
    AnimationClip clip;
    clip.SetCurve("Nobody", "Tinted", "color.a", AnimationCurve::Constant(0, 1, 0.0f));
    clip.SetCurve("", "Transform", "localPosition.x", AnimationCurve::Constant(0, 1, 1.0f));
    ClipMixer mixer;
    mixer.SetRoot(root);
    LogCapture log;
    // The same mixer goes through three full passes, so a report made on every pass would be
    // counted three times. The second curve must still be applied although the first has no
    // target.
    for (int i = 0; i < 3; ++i) {
        mixer.Begin();
        mixer.Add(clip, 0.0f, 1.0f);
        mixer.Apply();
    }
    EXPECT_EQ(log.Count("path 'Nobody'"), 1);
    EXPECT_EQ(root->transform()->localPosition().x, 1.0f);
}

TEST_F(AnimationClipTest, EventsReachEveryComponentThatRegisteredTheMethod) {
    GameObject* object = GameObject::Create("Target");
    object->AddComponent<anim_test::Receiver>();
    object->AddComponent<anim_test::Receiver>();
    // The result tells whether anyone received the event. Two receivers on one object give two
    // calls, and "@0" is the frame count, since no frame has run yet.
    EXPECT_TRUE(SendAnimationEvent(*object, {0, "Count", MethodArgument{5}}));
    EXPECT_EQ(calls(), (std::vector<std::string>{"Count(5)@0", "Count(5)@0"}));
    LogCapture log;
    EXPECT_FALSE(SendAnimationEvent(*object, {0, "Nope", {}}));
    EXPECT_TRUE(log.Contains("has no receiver"));
}

}  // namespace
