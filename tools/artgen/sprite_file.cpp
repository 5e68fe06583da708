#include "tools/artgen/sprite_file.h"

#include <stb/stb_image_write.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace artgen {

namespace {

// Short decimals in the file (0.04, not 0.03999999910593033): it is read by people too.
double Tidy(float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; }

}  // namespace

std::string SpriteMetaJson(const SpriteMeta& meta) {
    nlohmann::ordered_json j;
    j["pivot"] = {Tidy(meta.pivot[0]), Tidy(meta.pivot[1])};
    if (std::floor(meta.pixelsPerUnit) == meta.pixelsPerUnit)
        j["pixelsPerUnit"] = static_cast<int>(meta.pixelsPerUnit);
    else
        j["pixelsPerUnit"] = Tidy(meta.pixelsPerUnit);
    if (meta.border) j["border"] = *meta.border;
    return j.dump() + "\n";
}

engine::Status WriteSprite(const std::filesystem::path& dir, const std::string& name, const Image& image,
                           const SpriteMeta& meta) {
    const std::filesystem::path png = dir / (name + ".png");
    const std::filesystem::path json = dir / (name + ".json");
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return engine::Error{png.string(), "", "image has no pixels or a size that does not match its data"};
    // Every row filtered against the row above: for this art the files come out as small as
    // with a filter chosen row by row, and the game decodes them in two thirds of the time at
    // start-up (the row-by-row choice is mostly Paeth, the slowest filter to undo).
    stbi_write_force_png_filter = 2;
    if (!stbi_write_png(png.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
        return engine::Error{png.string(), "", "could not write the PNG (folder missing or disk full?)"};
    std::ofstream out(json, std::ios::binary | std::ios::trunc);
    out << SpriteMetaJson(meta);
    out.close();
    if (!out) return engine::Error{json.string(), "", "could not write the sprite metadata"};
    return engine::Ok{};
}

}  // namespace artgen
