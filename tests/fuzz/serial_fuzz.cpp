// Arbitrary bytes through the JSON parser and the field reader into a record with nested
// lists, records, enums and both kinds of reference. Beyond "never crash", it checks two
// promises of the reader: a failed read hands no object reference to the collector, and
// whatever reads successfully writes out JSON that reads back to the same JSON.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/serial/field_io.h"
#include "engine/json/json_text.h"
#include "engine/serial/reflect.h"

namespace fuzz_serial {

// The values are neither contiguous nor zero-based, so an enumerator's value differs from its
// position: Star is fourth in the list but has the value 10.
enum class Shape { None = -1, Circle = 0, Square = 1, Star = 10 };

struct Tile {
    int x = 0;
    int y = 0;
    Shape shape = Shape::None;
    engine::Color color;
    std::vector<Shape> history;
};

struct Cell {
    float weight = 1.0f;
    std::vector<Tile> tiles;
    Tile anchor;
};

struct Icon {
    std::string path;
};

// Derives from engine::Object so that engine::Ref can point at it. It has no REFLECT line: a board
// names a marker by path and never holds its fields.
class Marker : public engine::Object {
public:
    explicit Marker(std::string n) : name(std::move(n)) {}
    std::string name;
};

struct Board {
    int moves = 0;
    unsigned seed = 0;
    float gravity = -9.8f;
    double scale = 1.0;
    bool wrap = false;
    std::string name;
    Shape shape = Shape::Circle;
    engine::Vector2 offset;
    engine::Vector3 origin;
    std::vector<Cell> cells;
    std::vector<std::vector<int>> grid;
    // A vector<bool> hands out proxies instead of bool references, so its elements can't be read
    // in place like those of the other lists.
    std::vector<bool> flags;
    Cell root;
    std::shared_ptr<Icon> icon;
    std::vector<std::shared_ptr<Icon>> icons;
    engine::Ref<Marker> target;
    std::vector<engine::Ref<Marker>> targets;
};

}  // namespace fuzz_serial

REFLECT_ENUM(fuzz_serial::Shape, None, Circle, Square, Star)
REFLECT(fuzz_serial::Tile, x, y, shape, color, history)
REFLECT(fuzz_serial::Cell, weight, tiles, anchor)
REFLECT(fuzz_serial::Board, moves, seed, gravity, scale, wrap, name, shape, offset, origin, cells, grid, flags, root,
        icon, icons, target, targets)

namespace {

using fuzz_serial::Board;
using fuzz_serial::Icon;
using fuzz_serial::Marker;

// One input's worth of assets and scene objects, made on demand by path and named back.
struct World {
    std::map<std::string, std::shared_ptr<Icon>> icons;
    std::map<std::string, std::unique_ptr<Marker>> markers;
    struct Deferred {
        std::string path;
        std::function<void(void*)> assign;
    };
    std::vector<Deferred> deferred;

    // The callbacks capture this World, so a context must not be used after the World is gone.
    void Attach(engine::ReadContext& ctx) {
        ctx.file = "fuzz.json";
        ctx.resolveAsset = [this](std::string_view path, std::type_index, engine::Error& err) -> std::shared_ptr<void> {
            // Lets an input reach the failed-asset path: "missing/a" is refused, while "a/missing"
            // resolves.
            if (path.starts_with("missing")) {
                err.reason = "not there";
                return nullptr;
            }
            // Indexing inserts a null pointer for a new path, which the next line fills; a
            // repeated path gets the same Icon.
            auto& icon = icons[std::string(path)];
            if (!icon) icon = std::make_shared<Icon>(Icon{std::string(path)});
            return icon;
        };
        // Only queues the request. No Marker exists until Resolve(), so the queue shows whether a
        // read asked for any object.
        ctx.deferObjectRef = [this](std::string path, std::function<void(void*)> assign, std::type_index) {
            deferred.push_back({std::move(path), std::move(assign)});
        };
    }

    void Resolve() {
        for (auto& d : deferred) {
            auto& marker = markers[d.path];
            if (!marker) marker = std::make_unique<Marker>(d.path);
            // Converted to the base before the type is erased: the callback receives the address
            // of an engine::Object, which need not equal the Marker's if the class gains another
            // base.
            engine::Object* object = marker.get();
            d.assign(static_cast<void*>(object));
        }
        // The second read uses the same World, so without this its Resolve() would run the first
        // board's callbacks again.
        deferred.clear();
    }

    // Each name is the path the object was made from, so what is written resolves to the same
    // object on the next read.
    void Attach(engine::WriteContext& ctx) {
        ctx.assetPath = [](const void* asset, std::type_index) -> std::optional<std::string> {
            return static_cast<const Icon*>(asset)->path;
        };
        ctx.objectPath = [](const engine::Object* object) -> std::optional<std::string> {
            return static_cast<const Marker*>(object)->name;
        };
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = engine::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (!parsed) return 0;

    // Declared before both boards and so destroyed after them: the markers outlive the references
    // to them.
    World world;
    engine::ReadContext read;
    world.Attach(read);
    auto board = std::make_unique<Board>();
    if (!engine::ReadFields(*board, *parsed, read)) {
        if (!world.deferred.empty()) std::abort();  // a failed read must hand out nothing
        return 0;
    }
    // Must come before writing, since the references are assigned only here.
    world.Resolve();

    engine::WriteContext write;
    world.Attach(write);
    // The baseline is this first output, not the input, which may be valid without having the form
    // the writer gives it.
    const nlohmann::json once = engine::WriteFields(board.get(), engine::TypeOf<Board>(), write);
    if (!write.errors.empty()) std::abort();

    engine::ReadContext reread;
    world.Attach(reread);
    // A fresh board, so a field the second read misses can't pass by keeping its value from the
    // first.
    auto again = std::make_unique<Board>();
    if (!engine::ReadFields(*again, once, reread)) std::abort();
    world.Resolve();
    engine::WriteContext rewrite;
    world.Attach(rewrite);
    if (engine::WriteFields(again.get(), engine::TypeOf<Board>(), rewrite) != once) std::abort();
    return 0;
}
