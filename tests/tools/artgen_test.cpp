#include "tools/artgen/artgen.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools/artgen/canvas.h"
#include "tools/artgen/item_art.h"
#include "tools/artgen/style.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
};

Picture Load(const fs::path& png) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &p.width, &p.height, &channels, 4);
    if (!data) return p;
    p.rgba.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
    stbi_image_free(data);
    return p;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Drawing everything takes a second or two, so the suite draws once and every test reads the
// same output.
class Artgen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new testing_support::TempDir("artgen");
        auto result = artgen::GenerateSprites(root_->path());
        ASSERT_TRUE(result.ok()) << result.error().ToString();
        count_ = result->sprites;
    }
    static void TearDownTestSuite() {
        delete root_;
        root_ = nullptr;
    }
    static fs::path Sprites() { return *root_ / "sprites"; }
    static std::vector<fs::path> Pngs() {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(Sprites()))
            if (e.path().extension() == ".png") out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    static testing_support::TempDir* root_;
    static int count_;
};
testing_support::TempDir* Artgen::root_ = nullptr;
int Artgen::count_ = 0;

std::vector<double> Greyscale(const unsigned char* rgba, size_t pixels) {
    std::vector<double> grey(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned char* q = rgba + i * 4;
        grey[i] = (0.299 * q[0] + 0.587 * q[1] + 0.114 * q[2]) * q[3] / 255.0;  // over black
    }
    return grey;
}

// What the symbol does to an item in greyscale: white (255) where the item differs from a
// plain body of the same colour by more than a tenth of the grey range, black elsewhere.
// Comparing these, not the raw pictures, keeps the body colour out of it: two items that
// differ only in brightness must not count as told apart.
std::vector<double> SymbolMask(const Picture& item, int colour) {
    artgen::Canvas blank(item.width, item.height, artgen::style::kSupersample);
    artgen::DrawItemBody(blank, artgen::style::kItems[static_cast<size_t>(colour)].colour);
    artgen::Image body = blank.Resolve();
    const size_t pixels = static_cast<size_t>(item.width) * static_cast<size_t>(item.height);
    std::vector<double> a = Greyscale(item.rgba.data(), pixels), b = Greyscale(body.rgba.data(), pixels);
    std::vector<double> mask(pixels);
    for (size_t i = 0; i < pixels; ++i) mask[i] = std::fabs(a[i] - b[i]) > 25.5 ? 255.0 : 0.0;
    return mask;
}

double MeanAbsoluteDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}

TEST_F(Artgen, ItemSymbolsTellEveryColourApartInGreyscale) {
    std::vector<std::vector<double>> masks;
    for (int i = 0; i < 6; ++i) {
        Picture p = Load(Sprites() / ("item_color" + std::to_string(i + 1) + ".png"));
        ASSERT_EQ(p.width, artgen::style::kItemSize) << "item_color" << i + 1;
        masks.push_back(SymbolMask(p, i));
    }
    // The same symbol on another body colour moves only edge pixels and the part hidden by
    // the highlight: under 6 grey levels on average. A different symbol changes its whole
    // outline band and much of its inside, which at the symbols' size is 5% of the sprite
    // or more, about 13 levels. 9 levels lies clearly between the two.
    const double threshold = 9.0;
    for (size_t a = 0; a < masks.size(); ++a) {
        for (size_t b = a + 1; b < masks.size(); ++b) {
            EXPECT_GT(MeanAbsoluteDifference(masks[a], masks[b]), threshold)
                << "item_color" << a + 1 << " (" << artgen::style::kItems[a].symbol << ") and item_color" << b + 1 << " ("
                << artgen::style::kItems[b].symbol << ") look alike in greyscale";
        }
    }
    // The line must hold the other way too: each symbol moved onto the next colour's body
    // stays under it, or the measure would be counting colour after all.
    for (int symbol = 0; symbol < 6; ++symbol) {
        int other = (symbol + 1) % 6;
        artgen::Canvas canvas(artgen::style::kItemSize, artgen::style::kItemSize, artgen::style::kSupersample);
        artgen::DrawItemBody(canvas, artgen::style::kItems[static_cast<size_t>(other)].colour);
        artgen::DrawItemSymbol(canvas, symbol, canvas.centre(), 2.0f * artgen::kItemRadius * artgen::style::kSymbolSize);
        artgen::Image recoloured = canvas.Resolve();
        Picture p{recoloured.width, recoloured.height, recoloured.rgba};
        EXPECT_LT(MeanAbsoluteDifference(masks[static_cast<size_t>(symbol)], SymbolMask(p, other)), threshold)
            << artgen::style::kItems[static_cast<size_t>(symbol)].symbol << " on colour " << other + 1;
    }
    // And each item's symbol actually shows: a blank body would give an empty mask.
    for (size_t a = 0; a < masks.size(); ++a)
        EXPECT_GT(MeanAbsoluteDifference(masks[a], std::vector<double>(masks[a].size(), 0.0)), 20.0) << "item_color" << a + 1;
}

TEST_F(Artgen, WritesTheSameBytesEveryRun) {
    const testing_support::TempDir second("artgen");
    auto result = artgen::GenerateSprites(second.path());
    ASSERT_TRUE(result.ok()) << result.error().ToString();
    EXPECT_EQ(result->sprites, count_);
    size_t compared = 0;
    for (const auto& e : fs::directory_iterator(Sprites())) {
        fs::path other = second / "sprites" / e.path().filename();
        ASSERT_TRUE(fs::exists(other)) << e.path().filename();
        EXPECT_TRUE(ReadFile(e.path()) == ReadFile(other)) << e.path().filename() << " differs between runs";
        ++compared;
    }
    EXPECT_EQ(compared, static_cast<size_t>(count_) * 2);
}

TEST_F(Artgen, WaterStripIsExactlyOneHundredPixelsSquare) {
    Picture p = Load(Sprites() / "water_strip.png");
    EXPECT_EQ(p.width, 100);
    EXPECT_EQ(p.height, 100);
}

TEST_F(Artgen, EveryPngHasMetadataThatFitsIt) {
    std::vector<fs::path> pngs = Pngs();
    EXPECT_EQ(pngs.size(), static_cast<size_t>(count_));
    for (const fs::path& png : pngs) {
        SCOPED_TRACE(png.filename().string());
        fs::path json = fs::path(png).replace_extension(".json");
        ASSERT_TRUE(fs::exists(json));
        nlohmann::json meta = nlohmann::json::parse(ReadFile(json), nullptr, false);
        ASSERT_FALSE(meta.is_discarded());
        ASSERT_TRUE(meta["pivot"].is_array());
        ASSERT_EQ(meta["pivot"].size(), 2u);
        for (double v : meta["pivot"]) {
            EXPECT_GE(v, 0.0);
            EXPECT_LE(v, 1.0);
        }
        EXPECT_GT(meta["pixelsPerUnit"].get<double>(), 0.0);
        Picture p = Load(png);
        ASSERT_GT(p.width, 0);
        if (meta.contains("border")) {
            auto border = meta["border"].get<std::vector<int>>();
            ASSERT_EQ(border.size(), 4u);
            // left + right and bottom + top must leave the picture something to stretch
            EXPECT_LE(border[0] + border[2], p.width);
            EXPECT_LE(border[1] + border[3], p.height);
        }
    }
}

// Stretching a sliced sprite repeats its middle columns and rows; a corner curve inside the
// stretched part would smear, so those pixels must be plain along the stretch direction.
TEST_F(Artgen, SlicedSpritesStretchOnlyPlainPixels) {
    int sliced = 0;
    for (const fs::path& png : Pngs()) {
        nlohmann::json meta = nlohmann::json::parse(ReadFile(fs::path(png).replace_extension(".json")));
        if (!meta.contains("border")) continue;
        ++sliced;
        SCOPED_TRACE(png.filename().string());
        auto b = meta["border"].get<std::vector<int>>();
        Picture p = Load(png);
        const int left = b[0], right = p.width - b[2], top = b[3], bottom = p.height - b[1];
        int worstAlongX = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = left + 1; x < right; ++x)
                for (int k = 0; k < 4; ++k)
                    worstAlongX = std::max(worstAlongX, std::abs(p.at(x, y)[k] - p.at(x - 1, y)[k]));
        // Vertical gradients are allowed to run through the middle rows, slowly.
        int worstAlongY = 0;
        for (int y = top + 1; y < bottom; ++y)
            for (int x = 0; x < p.width; ++x)
                for (int k = 0; k < 4; ++k)
                    worstAlongY = std::max(worstAlongY, std::abs(p.at(x, y)[k] - p.at(x, y - 1)[k]));
        EXPECT_LE(worstAlongX, 2);
        EXPECT_LE(worstAlongY, 8);
    }
    EXPECT_GE(sliced, 3) << "panels, wide buttons and bars are sliced";
}

// Strips that the game repeats must meet themselves at the seam: the step from the last
// column back to the first is no bigger than steps inside the picture.
TEST_F(Artgen, TilingTexturesMeetThemselvesAtTheSeams) {
    struct Case {
        const char* name;
        bool vertical;  // tiles top to bottom as well
    };
    const Case cases[] = {{"playfield_border", false}, {"chain_links", false}, {"water_surface", false},
                          {"stripe_beam", false},      {"chain_line", false},  {"water_strip", true},
                          {"playfield_fill", true},    {"wire_layer1", true},  {"wire_layer3", true}};
    // Colour weighted by alpha: what shows on screen (hidden colour under alpha 0 is free).
    auto step = [](const unsigned char* a, const unsigned char* b) {
        double d = std::abs(a[3] - b[3]);
        for (int k = 0; k < 3; ++k) d += std::fabs(a[k] * a[3] - b[k] * b[3]) / 255.0;
        return d / 4.0;
    };
    auto columnStep = [&](const Picture& p, int x0, int x1) {
        double sum = 0;
        for (int y = 0; y < p.height; ++y) sum += step(p.at(x0, y), p.at(x1, y));
        return sum / p.height;
    };
    auto rowStep = [&](const Picture& p, int y0, int y1) {
        double sum = 0;
        for (int x = 0; x < p.width; ++x) sum += step(p.at(x, y0), p.at(x, y1));
        return sum / p.width;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p = Load(Sprites() / (std::string(c.name) + ".png"));
        ASSERT_GT(p.width, 2);
        double inside = 0;
        for (int x = 1; x < p.width; ++x) inside = std::max(inside, columnStep(p, x - 1, x));
        EXPECT_LE(columnStep(p, p.width - 1, 0), inside + 1.0);
        if (c.vertical) {
            double insideY = 0;
            for (int y = 1; y < p.height; ++y) insideY = std::max(insideY, rowStep(p, y - 1, y));
            EXPECT_LE(rowStep(p, p.height - 1, 0), insideY + 1.0);
        }
    }
}

TEST_F(Artgen, BackgroundsShareOneSizeAndAreOpaque) {
    int backgrounds = 0;
    for (const fs::path& png : Pngs()) {
        if (png.filename().string().rfind("background", 0) != 0) continue;
        ++backgrounds;
        SCOPED_TRACE(png.filename().string());
        Picture p = Load(png);
        EXPECT_EQ(p.width, 720);
        EXPECT_EQ(p.height, 1280);
        bool opaque = true;
        for (size_t i = 3; i < p.rgba.size(); i += 4) opaque = opaque && p.rgba[i] == 255;
        EXPECT_TRUE(opaque);
    }
    EXPECT_GE(backgrounds, 5);
}

// The README is how the game's developers find a sprite; one missing from it is as good as lost.
TEST_F(Artgen, ReadmeListsEverySprite) {
    const char* source = std::getenv("CHAINFALL_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "CHAINFALL_SOURCE_DIR must name the repository (ctest sets it)";
    std::string readme = ReadFile(fs::path(source) / "tools" / "artgen" / "README.md");
    ASSERT_FALSE(readme.empty());
    for (const fs::path& png : Pngs()) {
        std::string name = png.stem().string();
        // Per-colour families are listed once, with N standing for 1..6.
        std::string family = std::regex_replace(name, std::regex("color[1-6]"), "colorN");
        EXPECT_TRUE(readme.find("`" + name + "`") != std::string::npos ||
                    readme.find("`" + family + "`") != std::string::npos)
            << name << " is not in tools/artgen/README.md";
    }
}

TEST(ArtgenErrors, ReportsAnOutputFolderItCannotCreate) {
    const testing_support::TempDir folder("artgen");
    const fs::path blocker = folder / "file";
    std::ofstream(blocker) << "not a folder";
    auto result = artgen::GenerateSprites(blocker);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().ToString().find("could not"), std::string::npos);
}

}  // namespace
