#include "tools/artgen/item_symbols.h"

#include <string_view>

#include "tools/artgen/style.h"

namespace artgen {

Sdf ItemSymbol(int colour, Vec2 c, float h) {
    const std::string_view symbol = style::kItems[static_cast<size_t>(colour)].symbol;
    // Corners are rounded by shrinking then growing, so the symbols feel as soft as the items.
    const float round = h * 0.07f;
    if (symbol == "heart") return Heart({c.x, c.y + h * 0.02f}, h * 1.05f);
    if (symbol == "star") return Grow(RegularStar({c.x, c.y + h * 0.05f}, h * 0.60f - round, h * 0.27f - round * 0.5f, 5), round);
    if (symbol == "triangle") return Grow(RegularPolygon({c.x, c.y + h * 0.10f}, h * 0.56f - round * 2.0f, 3), round);
    // A ring, not a disc: a hole in the middle keeps it apart from the square at a glance.
    if (symbol == "circle") return Shell(Circle(c, h * 0.33f), h * 0.11f);
    if (symbol == "diamond")
        return Grow(Polygon({{c.x, c.y - h * 0.54f + round}, {c.x + h * 0.36f - round, c.y},
                             {c.x, c.y + h * 0.54f - round}, {c.x - h * 0.36f + round, c.y}}),
                    round * 0.7f);
    // square
    return Box(c, {h * 0.35f, h * 0.35f}, round * 0.8f);
}

}  // namespace artgen
