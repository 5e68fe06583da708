/*
 * Checks how reflected structs turn into JSON and back, with Everything as the main sample record.
 * Populated fills one, ExpectSame compares two, and the tests send values through WriteFields,
 * ReadFields, SetFieldValue and GetFieldValue, then look at the result, the error path or the
 * error text. A ReadContext carries the file name and the path stack that errors are built from,
 * while a WriteContext gathers the problems met during writing. Later tests bring small reflected
 * structs of their own, for copying fields between types and for records that contain themselves.
 */
#include "engine/serial/field_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/serial/serial_test_types.h"

using nlohmann::json;
using serial_test::Everything;
using serial_test::ItemsTypes;
using serial_test::Stripe;

namespace {

// Builds a fresh record on each call, so a test can change its copy and still compare against a
// new Populated().
Everything Populated() {
    Everything e;
    e.count = -42;
    // 4000000000 is above 2147483647, so it survives only if the field is handled as unsigned all
    // the way through.
    e.mask = 4000000000u;
    // Neither 0.05f nor the double 0.1 has an exact binary form, so a writer that rounds too early
    // would change them.
    e.speed = 0.05f;
    e.precise = 0.1;
    e.enabled = true;
    // The quotes have to be escaped in JSON text, and the accented letter takes more than one byte
    // in UTF-8.
    e.label = "Level \"one\" / é";
    e.type = ItemsTypes::Flower;
    e.tint = {0.25f, 0.5f, 0.75f, 0.1f};
    e.offset = {1.5f, -2.0f};
    e.position = {3.0f, 4.0f, -5.0f};
    e.numbers = {3, 1, 4};
    e.stripes = {{2, engine::Color::red()}, {5, engine::Color::clear()}};
    e.main = {7, {0.1f, 0.2f, 0.3f, 0.4f}};
    e.sequence = {ItemsTypes::Color2, ItemsTypes::None};
    // Covers an empty inner list between two filled ones, and a number small enough that it may be
    // printed with an exponent.
    e.grid = {{1.0f, 2.5f}, {}, {1e-7f}};
    e.flags = {true, false, true};
    return e;
}

// Compares floats exactly rather than within a tolerance, because a round trip must give back the
// same value. A failed ASSERT in here returns from this helper only, and the calling test carries
// on.
void ExpectSame(const Everything& a, const Everything& b) {
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.mask, b.mask);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.precise, b.precise);
    EXPECT_EQ(a.enabled, b.enabled);
    EXPECT_EQ(a.label, b.label);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.tint, b.tint);
    EXPECT_EQ(a.offset.x, b.offset.x);
    EXPECT_EQ(a.offset.y, b.offset.y);
    EXPECT_EQ(a.position.x, b.position.x);
    EXPECT_EQ(a.position.y, b.position.y);
    EXPECT_EQ(a.position.z, b.position.z);
    EXPECT_EQ(a.numbers, b.numbers);
    // Has to stop on a size mismatch, since the loop below indexes both lists by the size of the
    // first.
    ASSERT_EQ(a.stripes.size(), b.stripes.size());
    for (size_t i = 0; i < a.stripes.size(); ++i) {
        EXPECT_EQ(a.stripes[i].width, b.stripes[i].width);
        EXPECT_EQ(a.stripes[i].color, b.stripes[i].color);
    }
    EXPECT_EQ(a.main.width, b.main.width);
    EXPECT_EQ(a.main.color, b.main.color);
    EXPECT_EQ(a.sequence, b.sequence);
    EXPECT_EQ(a.grid, b.grid);
    EXPECT_EQ(a.flags, b.flags);
}

}  // namespace

TEST(FieldIo, EveryFieldKindSurvivesAWriteAndReadBack) {
    const Everything populated = Populated();
    const json written = engine::WriteFields(populated);

    Everything read;
    engine::ReadContext ctx;
    // The streamed message is evaluated only when the assertion fails, so the second read runs
    // just to fetch the error text, and error() is not touched after a success.
    ASSERT_TRUE(engine::ReadFields(read, written, ctx)) << engine::ReadFields(read, written, ctx).error().ToString();
    ExpectSame(populated, read);
    // Compares the JSON as well as the struct: writing the record that was read must give the same
    // document as the first write.
    EXPECT_EQ(engine::WriteFields(read), written);
}

TEST(FieldIo, WritesFloatsAsTheirShortestDecimalAndEnumsByName) {
    const json written = engine::WriteFields(Populated());
    // Compares text, because the digits are the point. Widened to double, 0.05f is about
    // 0.05000000074505806, and that is what would be printed without shortening.
    EXPECT_EQ(written["speed"].dump(), "0.05");
    EXPECT_EQ(written["type"], "Flower");
    EXPECT_EQ(written["sequence"], json::parse(R"(["Color2", "None"])"));
    EXPECT_EQ(written["tint"].dump(), "[0.25,0.5,0.75,0.1]");
}

// Each accepted spelling of a value, and what the field writes back after reading it.
TEST(FieldIo, AcceptsEveryDocumentedSpellingOfAValue) {
    struct Case {
        const char* field;
        const char* in;
        const char* out;
    };
    // Integers may be spelled with a zero fraction, and enums by name or by declared number, here
    // 10 for Flower and -1 for None. Colours without alpha get 1.0. In "#0000ff33" the last pair
    // is 0x33 = 51, and 51 / 255 = 0.2. A 2D array given to a 3D position leaves z at 0.
    const Case cases[] = {
        {"count", "3", "3"},
        {"count", "-3.0", "-3"},
        {"count", "2147483647", "2147483647"},
        {"mask", "4294967295", "4294967295"},
        {"speed", "2", "2.0"},
        {"speed", "0.3", "0.3"},
        {"precise", "0.1", "0.1"},
        {"enabled", "true", "true"},
        {"label", R"("héllo")", R"("héllo")"},
        {"type", R"("Flower")", R"("Flower")"},
        {"type", "10", R"("Flower")"},
        {"type", "-1", R"("None")"},
        {"tint", "[1, 0, 0]", "[1.0, 0.0, 0.0, 1.0]"},
        {"tint", "[1, 0, 0, 0.5]", "[1.0, 0.0, 0.0, 0.5]"},
        {"tint", R"("#FF0000")", "[1.0, 0.0, 0.0, 1.0]"},
        {"tint", R"("#0000ff33")", "[0.0, 0.0, 1.0, 0.2]"},
        {"tint", R"({"r": 0, "g": 1, "b": 0})", "[0.0, 1.0, 0.0, 1.0]"},
        {"tint", R"({"r": 0, "g": 1, "b": 0, "a": 0.25})", "[0.0, 1.0, 0.0, 0.25]"},
        {"offset", "[1, 2]", "[1.0, 2.0]"},
        {"offset", R"({"x": 1, "y": 2})", "[1.0, 2.0]"},
        {"position", "[1, 2]", "[1.0, 2.0, 0.0]"},
        {"position", "[1, 2, 3]", "[1.0, 2.0, 3.0]"},
        {"position", R"({"x": 1, "y": 2, "z": 3})", "[1.0, 2.0, 3.0]"},
        {"numbers", "[]", "[]"},
        {"numbers", "[5, 6]", "[5, 6]"},
        {"stripes", R"([{"width": 2}, {}])",
         R"([{"width": 2, "color": [1.0, 1.0, 1.0, 1.0]}, {"width": 1, "color": [1.0, 1.0, 1.0, 1.0]}])"},
        {"main", R"({"width": 4})", R"({"width": 4, "color": [1.0, 1.0, 1.0, 1.0]})"},
        {"sequence", R"(["Color1", 10])", R"(["Color1", "Flower"])"},
        {"grid", "[[1, 2], []]", "[[1.0, 2.0], []]"},
        {"flags", "[true, false]", "[true, false]"},
    };
    const auto& type = engine::TypeOf<Everything>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.in);
        // A new record for each case, so partial input such as {"width": 4} is laid over the
        // defaults and not over values from the case before.
        Everything e;
        engine::Status set = engine::SetFieldValue(&e, type, c.field, json::parse(c.in));
        ASSERT_TRUE(set) << set.error().ToString();
        auto got = engine::GetFieldValue(&e, type, c.field);
        ASSERT_TRUE(got.has_value());
        // Compares JSON values, and the library treats 2 and 2.0 as equal, so spacing and number
        // spelling do not matter here. Float digits still do: 0.3f widened to double would not
        // equal the parsed 0.3.
        EXPECT_EQ(*got, json::parse(c.out));
    }
}

TEST(FieldIo, ErrorsNameTheFileTheJsonPathAndWhatWasExpected) {
    struct Case {
        const char* in;
        const char* path;
        // Looked for inside the real reason with find, so an entry may give just the part that
        // matters.
        const char* reason;
    };
    // The path points at the closest thing that exists in the input. An unknown colour member is
    // reported at "/tint/w", but a missing vector member is reported at "/offset", since there is
    // no "y" to point to. A problem with the whole document has an empty path. A suggestion is
    // given for a near miss like "speeed" and left out for "zzz".
    const Case cases[] = {
        {R"({"speeed": 1})", "/speeed", "unknown field 'speeed' for Everything (did you mean 'speed'?)"},
        {R"({"zzz": 1})", "/zzz", "unknown field 'zzz' for Everything"},
        {R"({"count": "x"})", "/count", R"(expected an integer, got the string "x")"},
        {R"({"count": 1.5})", "/count", "expected an integer, got the number 1.5"},
        {R"({"count": 3000000000})", "/count", "3000000000 is out of range (-2147483648 to 2147483647)"},
        {R"({"mask": -1})", "/mask", "-1 is out of range (0 to 4294967295)"},
        {R"({"speed": 1e300})", "/speed", "is too large for a float"},
        {R"({"speed": null})", "/speed", "expected a number, got null"},
        {R"({"enabled": 1})", "/enabled", "expected true or false, got the number 1"},
        {R"({"label": ["a"]})", "/label", "expected a string, got an array of 1"},
        {R"({"type": "Flowr"})", "/type",
         "unknown ItemsTypes value 'Flowr'; expected one of the ItemsTypes names (None, Color1, Color2, Flower) or a "
         "declared number"},
        {R"({"type": 5})", "/type", "5 is not a declared ItemsTypes value"},
        {R"({"type": true})", "/type", "expected one of the ItemsTypes names"},
        {R"({"tint": [1, 2]})", "/tint", "expected a colour"},
        {R"({"tint": "#12345"})", "/tint", "expected a colour"},
        {R"({"tint": {"r": 1, "g": 1}})", "/tint", "colour is missing 'b'"},
        {R"({"tint": {"r": 1, "g": 1, "b": 1, "w": 1}})", "/tint/w", "unknown colour member 'w'"},
        {R"({"offset": {"x": 1}})", "/offset", "vector is missing 'y'"},
        {R"({"offset": [1, 2, 3]})", "/offset", "expected a 2D vector"},
        {R"({"position": {"x": 1, "y": "2"}})", "/position/y", "expected a number"},
        {R"({"numbers": {"a": 1}})", "/numbers", "expected an array, got an object"},
        {R"({"numbers": [1, 2, "3"]})", "/numbers/2", "expected an integer"},
        {R"({"stripes": [{}, {}, {"color": "red"}]})", "/stripes/2/color", "expected a colour"},
        {R"({"stripes": [{"widht": 2}]})", "/stripes/0/widht",
         "unknown field 'widht' for Stripe (did you mean 'width'?)"},
        {R"({"main": 3})", "/main", "expected an object of Stripe fields, got the number 3"},
        {R"({"main": {"width": true}})", "/main/width", "expected an integer"},
        {R"({"sequence": ["Color1", "Flowr"]})", "/sequence/1", "unknown ItemsTypes value 'Flowr'"},
        {R"({"grid": [[1], [2, "a"]]})", "/grid/1/1", "expected a number"},
        {R"({"flags": [true, 0]})", "/flags/1", "expected true or false"},
        {R"([1])", "", "expected an object of Everything fields, got an array of 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        Everything e;
        engine::ReadContext ctx;
        ctx.file = "levels/level_3.json";
        engine::Status status = engine::ReadFields(e, json::parse(c.in), ctx);
        // Has to end the test on an unexpected success, because error() is read right after it.
        ASSERT_FALSE(status);
        EXPECT_EQ(status.error().file, "levels/level_3.json");
        EXPECT_EQ(status.error().path, c.path);
        EXPECT_NE(status.error().reason.find(c.reason), std::string::npos) << status.error().reason;
        // Reading pushes path parts as it goes down. Parts left behind after an error would be put
        // in front of the next path reported through the same context.
        EXPECT_TRUE(ctx.path.empty()) << "the path stack unwinds after an error";
    }
}

// Paths pushed by the caller come first, then the parts added while reading:
// "/components/2/fields" plus "/main/width". This is how a record nested in a larger file gets
// errors that are located from the top of that file.
TEST(FieldIo, ErrorPathsContinueFromWhereTheCallerIs) {
    Everything e;
    engine::ReadContext ctx;
    ctx.file = "scenes/level.json";
    ctx.path.Push("components");
    ctx.path.Push(size_t{2});
    ctx.path.Push("fields");
    engine::Status status = engine::ReadFields(e, json::parse(R"({"main": {"width": "wide"}})"), ctx);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().path, "/components/2/fields/main/width");
    EXPECT_EQ(status.error().ToString(),
              R"(scenes/level.json: at /components/2/fields/main/width: expected an integer, got the string "wide")");
}

TEST(FieldIo, AFailedReadLeavesEveryFieldAsItWas) {
    // Starts from filled values and not from defaults, so both a field that was overwritten and a
    // field that was reset would show up.
    Everything e = Populated();
    engine::ReadContext ctx;
    // "count" sorts before the bad "speed", so it has parsed by the time the error comes.
    const json in = json::parse(R"({"count": 5, "numbers": [9], "main": {"width": 1}, "speed": "fast"})");
    // Keys are visited as count, main, numbers, speed, so three good values have been parsed when
    // "fast" is refused. None of them may reach the record, which means that storing has to wait
    // until the whole object has parsed.
    ASSERT_FALSE(engine::ReadFields(e, in, ctx));
    ExpectSame(e, Populated());
}

// Shows the two rules for partial input: nested records merge member by member, while lists do not
// merge. The populated numbers 3, 1, 4 become just 1, not 1, 1, 4.
TEST(FieldIo, MissingFieldsKeepTheirValuesAndNestedRecordsOverlay) {
    Everything e = Populated();
    engine::ReadContext ctx;
    ASSERT_TRUE(engine::ReadFields(e, json::parse(R"({"count": 8, "main": {"width": 9}, "numbers": [1]})"), ctx));
    EXPECT_EQ(e.count, 8);
    EXPECT_EQ(e.label, Populated().label);
    EXPECT_EQ(e.main.width, 9);
    EXPECT_EQ(e.main.color, Populated().main.color) << "a record keeps the members its JSON leaves out";
    EXPECT_EQ(e.numbers, std::vector<int>{1}) << "a list is replaced as a whole";
}

TEST(FieldIo, GetAndSetByNameWorkAtRunTime) {
    const auto& type = engine::TypeOf<Everything>();
    Everything e;
    e.speed = 2.5f;

    EXPECT_EQ(engine::GetFieldValue(&e, type, "speed"), json(2.5));
    EXPECT_FALSE(engine::GetFieldValue(&e, type, "sped").has_value());

    // The second "type" is the name of a field in Everything; the variable type is the description
    // of the record.
    ASSERT_TRUE(engine::SetFieldValue(&e, type, "type", json("Color2")));
    EXPECT_EQ(e.type, ItemsTypes::Color2);

    engine::Status wrong = engine::SetFieldValue(&e, type, "speed", json("fast"));
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().path, "/speed");
    EXPECT_EQ(e.speed, 2.5f) << "a value that does not parse is not stored";

    // The unknown name fails with a suggestion when setting, whereas the get above just returns an
    // empty result for the same name.
    engine::Status unknown = engine::SetFieldValue(&e, type, "sped", json(1));
    ASSERT_FALSE(unknown);
    EXPECT_NE(unknown.error().reason.find("did you mean 'speed'?"), std::string::npos);
}

namespace serial_test {
// Shares the names speed, lives, gravity and bonuses with PlayerSettings, but gravity is a double
// here and a float there. title has no counterpart.
struct SettingsAsset {
    float speed = 1.0f;
    int lives = 3;
    std::string title = "asset";
    double gravity = 9.8;
    std::vector<int> bonuses = {1, 2};
};
// The defaults differ from those of SettingsAsset, so a copied value can be told apart from one
// that was already there.
struct PlayerSettings {
    float speed = 0.0f;
    int lives = 0;
    float gravity = 0.0f;  // same name, different type: never copied
    bool sound = true;
    std::vector<int> bonuses;
};
}  // namespace serial_test
// The fields are listed by hand, so a member added to either struct also has to be named here
// before name-based code can see it.
REFLECT(serial_test::SettingsAsset, speed, lives, title, gravity, bonuses)
REFLECT(serial_test::PlayerSettings, speed, lives, gravity, sound, bonuses)

TEST(CopyFieldsByName, CopiesOnlyFieldsWithTheSameNameAndType) {
    serial_test::SettingsAsset asset;
    asset.speed = 4.0f;
    asset.lives = 7;
    asset.bonuses = {5};
    serial_test::PlayerSettings player;
    player.gravity = 1.0f;
    player.sound = false;

    // The result is the number of fields copied: speed, lives and bonuses make 3. gravity fails on
    // type and sound has no source, so neither is counted.
    EXPECT_EQ(engine::CopyFieldsByName(asset, player), 3);
    EXPECT_EQ(player.speed, 4.0f);
    EXPECT_EQ(player.lives, 7);
    EXPECT_EQ(player.bonuses, std::vector<int>{5});
    EXPECT_EQ(player.gravity, 1.0f) << "double gravity does not copy onto float gravity";
    EXPECT_EQ(player.sound, false) << "a field the source lacks is left alone";
}

TEST(CopyFieldsByName, IgnoresUnmatchedFieldsInTheOtherDirectionToo) {
    serial_test::PlayerSettings player;
    player.speed = 2.0f;
    player.lives = 1;
    player.gravity = 5.0f;
    serial_test::SettingsAsset asset;

    EXPECT_EQ(engine::CopyFieldsByName(player, asset), 3);
    EXPECT_EQ(asset.speed, 2.0f);
    EXPECT_EQ(asset.lives, 1);
    // An empty source list still counts as a value: it replaces the default 1, 2 and is one of the
    // 3 copies.
    EXPECT_TRUE(asset.bonuses.empty());
    EXPECT_EQ(asset.title, "asset");
    EXPECT_EQ(asset.gravity, 9.8);
}

namespace serial_test {
// Holds a list of its own type, which std::vector allows while the type is still incomplete. That
// makes the possible nesting depth a matter of the input alone.
struct Node {
    int value = 0;
    std::vector<Node> children;
};
}  // namespace serial_test
REFLECT(serial_test::Node, value, children)

namespace {
// {"value": 0, "children": [{"value": 1, "children": [...]}]}, `depth` records below the root.
json Nested(int depth) {
    // Builds from the inside out without recursion. For depth 2 it starts with the leaf of value
    // 2, wraps it in a record of value 1, then in one of value 0. The leaf has no "children" key,
    // so reading it relies on the default empty list.
    json node = {{"value", depth}};
    for (int level = depth - 1; level >= 0; --level) {
        json parent = {{"value", level}, {"children", json::array()}};
        // Moves the subtree instead of copying it; node is empty afterwards until the next line
        // gives it the new parent.
        parent["children"].push_back(std::move(node));
        node = std::move(parent);
    }
    return node;
}
}  // namespace

TEST(FieldIo, ReadsRecursiveRecordsButRefusesRunawayNesting) {
    serial_test::Node root;
    engine::ReadContext ctx;
    ASSERT_TRUE(engine::ReadFields(root, Nested(10), ctx));
    const serial_test::Node* node = &root;
    // Counts steps down and not records: Nested(10) has 11 records, so the walk takes 10 steps and
    // ends on the value 10.
    int levels = 0;
    while (!node->children.empty()) {
        node = &node->children[0];
        ++levels;
    }
    EXPECT_EQ(levels, 10);
    EXPECT_EQ(node->value, 10);

    serial_test::Node deep;
    // 1000 levels must end in an ordinary error and not exhaust the stack. The limit therefore has
    // to lie above the 10 levels accepted earlier and below this depth.
    engine::Status status = engine::ReadFields(deep, Nested(1000), ctx);
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().reason.find("nested more than"), std::string::npos);
    EXPECT_TRUE(deep.children.empty());
}

// JSON has no spelling for infinity. Writing does not stop on such a value: it puts null in its
// place, carries on, and adds an entry with the field's path to the context, so a caller has to
// look at ctx.errors to learn of the loss.
TEST(FieldIo, UnwritableNumbersAreWrittenAsNullAndReported) {
    Everything e;
    e.speed = std::numeric_limits<float>::infinity();
    engine::WriteContext ctx;
    const json out = engine::WriteFields(&e, engine::TypeOf<Everything>(), ctx);
    EXPECT_TRUE(out["speed"].is_null());
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_EQ(ctx.errors[0].path, "/speed");
}
