/*
 * Checks the two kinds of reference a reflected field can hold. Asset references are shared
 * pointers, resolved during the read through ctx.resolveAsset. Object references are Refs: the
 * read only hands their path and an assign function to ctx.deferObjectRef, and the value arrives
 * later, when the scene resolves its paths. FakeResources and FakeScene provide these callbacks
 * and record what they were asked. On writing, a WriteContext supplies the opposite mapping, from
 * an asset or object back to its path.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/serial/field_io.h"
#include "engine/serial/reflect.h"

using nlohmann::json;

namespace serial_test {

// Not reflected: in JSON a sprite appears as its path and not as an object with fields.
struct Sprite {
    std::string path;
};

struct Skin {
    std::shared_ptr<Sprite> icon;
    std::vector<std::shared_ptr<Sprite>> frames;
};

// Derives from engine::Object so that a Ref can refer to it. The write test also uses its name as
// the scene path.
class Target : public engine::Object {
public:
    explicit Target(std::string n) : name(std::move(n)) {}
    std::string name;
};

// An engine::Object that is not a Target, used to offer a Ref an object of the wrong type.
class Stranger : public engine::Object {};

struct Link {
    engine::Ref<Target> to;
    int weight = 0;
};

// Object references in every place a value can sit: a field, a list element, a record
// field and a record inside a list.
struct Wiring {
    engine::Ref<Target> score;
    std::vector<engine::Ref<Target>> slots;
    Link main;
    std::vector<Link> links;
    int count = 0;
};

}  // namespace serial_test

REFLECT(serial_test::Skin, icon, frames)
REFLECT(serial_test::Link, to, weight)
REFLECT(serial_test::Wiring, score, slots, main, links, count)

using serial_test::Link;
using serial_test::Skin;
using serial_test::Sprite;
using serial_test::Target;
using serial_test::Wiring;

namespace {

// Stands in for the resource layer: hands out one shared sprite per path and can name it back.
struct FakeResources {
    // Keyed by the full path, so two references with the same path share one sprite.
    std::map<std::string, std::shared_ptr<Sprite>> loaded;
    std::vector<std::type_index> askedTypes;

    engine::ReadContext::AssetResolver Resolver() {
        // Captures this, so the FakeResources has to live as long as the context uses the
        // resolver. Failure is a null result with the cause in err.reason, which the reader then
        // puts into its own message. The std::shared_ptr<void> still destroys the asset as a
        // Sprite.
        return [this](std::string_view path, std::type_index type, engine::Error& err) -> std::shared_ptr<void> {
            askedTypes.push_back(type);
            // A prefix test, so "Sprites/missing_2" fails as well as "Sprites/missing".
            if (path.starts_with("Sprites/missing")) {
                err.reason = "no such sprite";
                return nullptr;
            }
            // Indexing the map adds an empty entry for a new path, and the next line fills it. On
            // later requests the entry is already set and the same pointer is returned.
            auto& sprite = loaded[std::string(path)];
            if (!sprite) sprite = std::make_shared<Sprite>(Sprite{std::string(path)});
            return sprite;
        };
    }
};

// Stands in for the scene loader: keeps every deferred reference, then resolves them by path.
struct FakeScene {
    // All that is known about a reference at read time: where to look, how to store the result,
    // and which type the field wants.
    struct Deferred {
        std::string path;
        std::function<void(void*)> assign;
        std::type_index type;
    };
    std::vector<Deferred> deferred;

    engine::ReadContext::ObjectRefCollector Collector() {
        // Captures this, so the FakeScene must not move or go away while a context still holds the
        // collector.
        return [this](std::string path, std::function<void(void*)> assign, std::type_index type) {
            deferred.push_back({std::move(path), std::move(assign), type});
        };
    }

    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& d : deferred) paths.push_back(d.path);
        return paths;
    }

    // A path that is not in the map is skipped, which leaves its field as it was.
    void Resolve(const std::map<std::string, engine::Object*>& objects) {
        for (auto& d : deferred) {
            auto it = objects.find(d.path);
            // The pointer turned into void* is an engine::Object*, whatever the real class is. The
            // receiver has to take it back as engine::Object before checking for a narrower type.
            if (it != objects.end()) d.assign(static_cast<void*>(it->second));
        }
    }
};

}  // namespace

TEST(AssetReferences, ResolveThroughTheContextWhileReading) {
    FakeResources resources;
    engine::ReadContext ctx;
    ctx.resolveAsset = resources.Resolver();
    Skin skin;
    const json in = json::parse(R"({"icon": "Sprites/item_red", "frames": ["Sprites/a", null, "Sprites/item_red"]})");
    engine::Status status = engine::ReadFields(skin, in, ctx);
    ASSERT_TRUE(status) << status.error().ToString();

    ASSERT_TRUE(skin.icon);
    EXPECT_EQ(skin.icon->path, "Sprites/item_red");
    ASSERT_EQ(skin.frames.size(), 3u);
    EXPECT_EQ(skin.frames[0]->path, "Sprites/a");
    EXPECT_EQ(skin.frames[1], nullptr);
    // Compares pointers: both places name "Sprites/item_red" and must share one object, not hold
    // equal copies.
    EXPECT_EQ(skin.frames[2], skin.icon);
    for (auto type : resources.askedTypes) EXPECT_EQ(type, std::type_index(typeid(Sprite)));
}

TEST(AssetReferences, WriteBackAsTheirPathThroughTheContext) {
    FakeResources resources;
    engine::ReadContext read;
    read.resolveAsset = resources.Resolver();
    Skin skin;
    const json in = json::parse(R"({"icon": "Sprites/item_red", "frames": [null, "Sprites/b"]})");
    ASSERT_TRUE(engine::ReadFields(skin, in, read));

    engine::WriteContext write;
    write.assetPath = [](const void* asset, std::type_index type) -> std::optional<std::string> {
        // The asset comes as a bare pointer, so its type has to be checked before the cast.
        if (type != typeid(Sprite)) return std::nullopt;
        return static_cast<const Sprite*>(asset)->path;
    };
    EXPECT_EQ(engine::WriteFields(&skin, engine::TypeOf<Skin>(), write), in);
    EXPECT_TRUE(write.errors.empty());

    engine::WriteContext unnamed;
    const json lossy = engine::WriteFields(&skin, engine::TypeOf<Skin>(), unnamed);
    EXPECT_TRUE(lossy["icon"].is_null());
    // The two are the icon and the second frame. The first frame was null to begin with, so
    // writing it as null loses nothing and is not reported.
    ASSERT_EQ(unnamed.errors.size(), 2u) << "each reference written as null is reported";
    EXPECT_EQ(unnamed.errors[0].path, "/icon");
    EXPECT_EQ(unnamed.errors[1].path, "/frames/1");
}

TEST(AssetReferences, FailuresNameTheFieldThePathAndTheCause) {
    struct Case {
        const char* in;
        bool withResolver;
        const char* path;
        const char* reason;
    };
    // An empty string is refused like a number is; null is the way to write no asset. In the
    // frames case the first sprite loads and the second fails, so the error path ends in the index
    // 1.
    const Case cases[] = {
        {R"({"icon": "Sprites/missing"})", true, "/icon",
         "field 'icon' refers to asset 'Sprites/missing', which cannot be loaded: no such sprite"},
        {R"({"frames": ["Sprites/a", "Sprites/missing_2"]})", true, "/frames/1", "'Sprites/missing_2'"},
        {R"({"icon": "Sprites/a"})", false, "/icon",
         "field 'icon' refers to asset 'Sprites/a', but nothing loads assets here"},
        {R"({"icon": 3})", true, "/icon", "expected a resource path or null, got the number 3"},
        {R"({"icon": ""})", true, "/icon", "expected a resource path or null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        FakeResources resources;
        engine::ReadContext ctx;
        ctx.file = "settings/skin.json";
        if (c.withResolver) ctx.resolveAsset = resources.Resolver();
        Skin skin;
        engine::Status status = engine::ReadFields(skin, json::parse(c.in), ctx);
        ASSERT_FALSE(status);
        EXPECT_EQ(status.error().file, "settings/skin.json");
        EXPECT_EQ(status.error().path, c.path);
        EXPECT_NE(status.error().reason.find(c.reason), std::string::npos) << status.error().reason;
        EXPECT_FALSE(skin.icon);
        // Holds even in the case where the first frame had loaded: a list that fails halfway is
        // not stored in part.
        EXPECT_TRUE(skin.frames.empty());
    }
}

TEST(ObjectReferences, AreCollectedWithTheirScenePathsAndAssignTheRightSlots) {
    FakeScene scene;
    engine::ReadContext ctx;
    ctx.deferObjectRef = scene.Collector();
    // The collected assign functions write into this record later, so it has to stay alive until
    // Resolve has run.
    auto wiring = std::make_unique<Wiring>();
    const json in = json::parse(R"({
        "score": "LevelUI/Canvas/Score",
        "slots": ["Slots/A", null, "Slots/B"],
        "main": {"to": "Main", "weight": 2},
        "links": [{"to": "Links/0"}, {"to": null, "weight": 5}, {"to": "Links/2"}],
        "count": 4
    })");
    engine::Status status = engine::ReadFields(*wiring, in, ctx);
    ASSERT_TRUE(status) << status.error().ToString();

    // Fields are read in key order.
    const std::vector<std::string> expected = {"Links/0", "Links/2", "Main", "LevelUI/Canvas/Score",
                                               "Slots/A", "Slots/B"};
    // The keys sort as count, links, main, score, slots, which puts the link paths first. The null
    // entries add nothing, so 8 reference positions give 6 paths.
    EXPECT_EQ(scene.Paths(), expected);
    for (const auto& d : scene.deferred) EXPECT_EQ(d.type, std::type_index(typeid(Target)));
    EXPECT_FALSE(wiring->score) << "nothing is assigned before the scene resolves";

    Target score("score"), a("a"), b("b"), m("main"), l0("l0"), l2("l2");
    // Objects are matched by the keys of this map; the names given to the targets above play no
    // part.
    scene.Resolve({{"LevelUI/Canvas/Score", &score},
                   {"Slots/A", &a},
                   {"Slots/B", &b},
                   {"Main", &m},
                   {"Links/0", &l0},
                   {"Links/2", &l2}});

    EXPECT_EQ(wiring->score.get(), &score);
    // A null still takes up its place in the list. Without that, "Slots/B" would land at index 1
    // instead of 2.
    ASSERT_EQ(wiring->slots.size(), 3u);
    EXPECT_EQ(wiring->slots[0].get(), &a);
    EXPECT_EQ(wiring->slots[1].get(), nullptr);
    EXPECT_EQ(wiring->slots[2].get(), &b);
    EXPECT_EQ(wiring->main.to.get(), &m);
    EXPECT_EQ(wiring->main.weight, 2);
    ASSERT_EQ(wiring->links.size(), 3u);
    EXPECT_EQ(wiring->links[0].to.get(), &l0);
    EXPECT_EQ(wiring->links[1].to.get(), nullptr);
    EXPECT_EQ(wiring->links[1].weight, 5);
    EXPECT_EQ(wiring->links[2].to.get(), &l2);
    EXPECT_EQ(wiring->count, 4);
}

TEST(ObjectReferences, AnObjectOfTheWrongTypeLeavesTheFieldEmptyAndSaysSo) {
    FakeScene scene;
    engine::ReadContext ctx;
    ctx.deferObjectRef = scene.Collector();
    Wiring wiring;
    // The read succeeds, because nothing but a path is known at this point. The wrong type can
    // come to light only when an object is assigned.
    ASSERT_TRUE(engine::ReadFields(wiring, json::parse(R"({"score": "Score"})"), ctx));

    // Has to exist before Resolve runs, since that is when the message is logged.
    engine::LogCapture log;
    serial_test::Stranger stranger;
    scene.Resolve({{"Score", &stranger}});
    EXPECT_FALSE(wiring.score);
    EXPECT_TRUE(log.Contains("is not a")) << "the mismatch is logged";
}

TEST(ObjectReferences, ANonNullReferenceWithoutACollectorIsAnErrorNamingTheField) {
    engine::ReadContext ctx;
    ctx.file = "scenes/level.json";
    Wiring wiring;
    // The first link is empty and needs no collector, so the error must point at the second one,
    // index 1.
    engine::Status status = engine::ReadFields(wiring, json::parse(R"({"links": [{}, {"to": "Links/1"}]})"), ctx);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().path, "/links/1/to");
    EXPECT_NE(status.error().reason.find("field 'to' refers to scene object 'Links/1'"), std::string::npos)
        << status.error().reason;

    EXPECT_TRUE(engine::ReadFields(wiring, json::parse(R"({"score": null, "slots": [null]})"), ctx))
        << "null references need no collector";
}

// References are held back until the whole object has been read, and only then passed on.
// Otherwise the scene would keep assign functions for a record whose read had failed.
TEST(ObjectReferences, AFailedReadHandsNoReferenceToTheCollector) {
    FakeScene scene;
    engine::ReadContext ctx;
    ctx.deferObjectRef = scene.Collector();
    Wiring wiring;
    // Fields are read in key order: every reference has parsed when "weigth" turns out unknown.
    const json in = json::parse(R"({"main": {"to": "C"}, "score": "A", "slots": ["B"], "weigth": 1})");
    ASSERT_FALSE(engine::ReadFields(wiring, in, ctx));
    // Three references had parsed by then: "C", "A" and "B". None may be passed on.
    EXPECT_TRUE(scene.deferred.empty());

    // The context stays usable: the next object's references arrive on their own.
    ASSERT_TRUE(engine::ReadFields(wiring, json::parse(R"({"score": "D"})"), ctx));
    // Just "D": the references of the failed read were dropped and not kept for the next one.
    EXPECT_EQ(scene.Paths(), std::vector<std::string>{"D"});
}

TEST(ObjectReferences, SetByNameDefersThroughTheGivenContext) {
    FakeScene scene;
    engine::ReadContext ctx;
    ctx.deferObjectRef = scene.Collector();
    Wiring wiring;
    // The reference sits inside the nested record and still goes to the collector, so setting a
    // single field follows the same deferred route as a full read.
    ASSERT_TRUE(engine::SetFieldValue(&wiring, engine::TypeOf<Wiring>(), "main", json::parse(R"({"to": "M"})"), ctx));
    Target m("m");
    scene.Resolve({{"M", &m}});
    EXPECT_EQ(wiring.main.to.get(), &m);
}

// An asset read through ReadRecord may not point at scene objects, even when the context could
// collect them.
TEST(ObjectReferences, AreRefusedInPlainAssets) {
    FakeScene scene;
    engine::ReadContext ctx;
    ctx.deferObjectRef = scene.Collector();
    auto result = engine::ReadRecord<Wiring>(json::parse(R"({"score": "Score"})"), ctx);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().path, "/score");
    EXPECT_TRUE(scene.deferred.empty());
    // The collector must still be there after the failed read, so the same context can go on
    // reading scene objects.
    EXPECT_TRUE(ctx.deferObjectRef) << "the collector is given back after the asset";
}

TEST(ObjectReferences, WriteBackAsScenePathsThroughTheContext) {
    Target score("LevelUI/Score"), other("Other");
    Wiring wiring;
    wiring.score = &score;
    wiring.slots = {&other, nullptr};

    engine::WriteContext ctx;
    ctx.objectPath = [](const engine::Object* object) -> std::optional<std::string> {
        // The cast holds because both objects written here are Targets; the callback itself gets
        // no type to check.
        return static_cast<const Target*>(object)->name;
    };
    const json out = engine::WriteFields(&wiring, engine::TypeOf<Wiring>(), ctx);
    EXPECT_EQ(out["score"], "LevelUI/Score");
    EXPECT_EQ(out["slots"], json::parse(R"(["Other", null])"));
    EXPECT_TRUE(out["main"]["to"].is_null());
    // slots[1] and main.to were null from the start, so writing null for them is correct and adds
    // no error.
    EXPECT_TRUE(ctx.errors.empty());
}
