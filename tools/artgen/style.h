#pragma once
#include <array>

#include "tools/artgen/rgba.h"

// Every look decision of the generated art in one place: change a colour or a line width here
// and every sprite follows, so the set stays coherent. Lengths are pixels at the reference
// sprite size (kItemSize); generators scale them with their canvas.
namespace artgen::style {

// ---- sampling -------------------------------------------------------------------------------
// Samples per pixel along each axis for drawn sprites; smooth full-screen gradients need none.
inline constexpr int kSupersample = 3;
inline constexpr int kTextureSupersample = 1;

// ---- sizes ----------------------------------------------------------------------------------
inline constexpr int kItemSize = 128;            // an item is one world unit ...
inline constexpr float kItemPixelsPerUnit = 128;  // ... at this density
inline constexpr float kItemBodyRadius = 0.43f;  // of the sprite size; room for outline and glow
inline constexpr float kSymbolSize = 0.54f;      // symbol height, as a share of the body diameter
inline constexpr int kIconSize = 128;
inline constexpr float kUiPixelsPerUnit = 100;
inline constexpr int kBackgroundWidth = 720;
inline constexpr int kBackgroundHeight = 1280;
inline constexpr int kWaterStripSize = 100;  // the water body texture must be exactly this

// ---- line and shading -------------------------------------------------------------------------
inline constexpr float kOutlineWidth = 5.0f;
inline constexpr float kSymbolOutlineWidth = 3.5f;
// The outline is the shape's own colour pulled this far towards the ink, so a red item gets a
// deep red-brown line rather than a flat black one.
inline constexpr float kOutlineInkMix = 0.72f;
inline constexpr Rgba kInk = Hex(0x2A1D3F);
// Light comes from the upper left and towards the viewer (x right, y down, z out of the screen).
inline constexpr float kLightX = -0.42f;
inline constexpr float kLightY = -0.70f;
inline constexpr float kLightZ = 0.58f;
inline constexpr float kBevelWidth = 16.0f;     // how far in from the edge the rim curves away
inline constexpr float kBevelTilt = 1.15f;      // radians the surface turns at the very edge
inline constexpr float kBevelLight = 0.42f;     // how much a lit rim brightens
inline constexpr float kBevelShade = 0.30f;     // how much a rim facing away darkens
inline constexpr float kRimLight = 0.22f;      // bounced light on the rim facing away
inline constexpr float kRimWidth = 0.35f;      // ... as a share of the bevel
inline constexpr float kTopLight = 0.16f;       // vertical body gradient, top ...
inline constexpr float kBottomShade = 0.16f;    // ... and bottom
inline constexpr float kGlossAlpha = 0.70f;     // the glassy highlight on the upper body
inline constexpr float kShadowAlpha = 0.22f;    // soft drop shadow under symbols and icons
inline constexpr float kGlowAlpha = 0.85f;

// ---- palette --------------------------------------------------------------------------------
struct ItemLook {
    Rgba colour;
    const char* symbol;  // for the README and the test messages
};
// Each item colour carries its own symbol, so the board reads without telling colours apart.
inline constexpr std::array<ItemLook, 6> kItems = {{
    {Hex(0xF0434F), "heart"},
    {Hex(0xFFC21F), "star"},
    {Hex(0x52C234), "triangle"},
    {Hex(0x3A8CF0), "circle"},
    {Hex(0xA657E8), "diamond"},
    {Hex(0xFF7F24), "square"},
}};
inline constexpr Rgba kSymbolFill = Hex(0xFFFDF5);

inline constexpr Rgba kCream = Hex(0xFFF3D6);
inline constexpr Rgba kPanelEdge = Hex(0xF2B56B);
inline constexpr Rgba kPanelInner = Hex(0xF7DDB0);
inline constexpr Rgba kHeaderBlue = Hex(0x4AA8F0);
inline constexpr Rgba kGreen = Hex(0x63CF45);
inline constexpr Rgba kBlue = Hex(0x3FA0F2);
inline constexpr Rgba kOrange = Hex(0xFF9F2E);
inline constexpr Rgba kRed = Hex(0xF04A4E);
inline constexpr Rgba kGold = Hex(0xFFC83A);
inline constexpr Rgba kGreyStar = Hex(0x8C84A6);
inline constexpr Rgba kGem = Hex(0x2FD9C2);
inline constexpr Rgba kWood = Hex(0xC98A50);
inline constexpr Rgba kWoodDark = Hex(0x9A6236);
inline constexpr Rgba kMetal = Hex(0xAEB8CC);
inline constexpr Rgba kSteel = Hex(0x7C8AA6);
inline constexpr Rgba kBrass = Hex(0xF2B635);
inline constexpr Rgba kPink = Hex(0xFF8DB8);
inline constexpr Rgba kLeaf = Hex(0x58C746);
inline constexpr Rgba kSkin = Hex(0xFFD9B8);
inline constexpr Rgba kWhite = Hex(0xFFFFFF);
inline constexpr Rgba kDisabled = Hex(0xA7A3B8);
inline constexpr Rgba kWater = Hex(0x3FA9F5);
inline constexpr Rgba kWaterDeep = Hex(0x2167C8);
inline constexpr Rgba kWaterTint = Hex(0x3D9BF0, 0.55f);
inline constexpr Rgba kFieldFill = Hex(0x1E2A66, 0.55f);
inline constexpr Rgba kBorder = Hex(0xFFE9C4);

// Level backgrounds: top, middle and bottom of a soft vertical gradient, plus the colour of the
// light blobs floating over it.
struct BackgroundLook {
    Rgba top, middle, bottom, bokeh;
};
inline constexpr std::array<BackgroundLook, 6> kBackgrounds = {{
    {Hex(0x8FDCFA), Hex(0x4FA3E6), Hex(0x3C6CC6), Hex(0xFFFFFF)},  // sky
    {Hex(0xFFCB94), Hex(0xF98FA4), Hex(0x9A6CD2), Hex(0xFFF0D0)},  // sunset
    {Hex(0xC4F29A), Hex(0x63C792), Hex(0x2D8A8C), Hex(0xF4FFD8)},  // meadow
    {Hex(0xDEC0FF), Hex(0x9E80F0), Hex(0x5753C4), Hex(0xFFFFFF)},  // lavender
    {Hex(0x404FA6), Hex(0x283173), Hex(0x161A45), Hex(0xBFD4FF)},  // night
    {Hex(0x6CE6DA), Hex(0x2CA6C8), Hex(0x1F5C9E), Hex(0xE0FFFF)},  // lagoon
}};

}  // namespace artgen::style
