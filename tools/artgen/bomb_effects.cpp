// The effects of multicolour items and bombs: the lightning bolt, the selection ring around a
// colour-mix bomb and the boom it goes off with.
#include <cmath>

#include "tools/artgen/brush.h"
#include "tools/artgen/catalogue.h"

namespace artgen {

namespace {

constexpr Rgba kBoomOuter = Hex(0xFF7A1F);
constexpr Rgba kBoomMiddle = Hex(0xFFC83A);
constexpr Rgba kBoomCore = Hex(0xFFF6C8);

// A line texture: even along x (the bolt's length), a thin bright core across y with a glow
// that fades to the edges. White, so the line's colours tint it; it is drawn additively.
void DrawLightningBolt(Canvas& canvas) {
    float h = static_cast<float>(canvas.height());
    canvas.PaintAll([=](Vec2 p) {
        float d = std::fabs(p.y - h * 0.5f) / (h * 0.5f);
        float core = 1.0f - SmoothStep(0.08f, 0.2f, d);
        float glow = (1.0f - d) * (1.0f - d) * (1.0f - d);
        return Rgba{1, 1, 1, Clamp01(core + 0.75f * glow)};
    });
}

// A bright ring with twelve short rays outside it, white: it spreads out around a bomb.
void DrawBombSelectionRing(Canvas& canvas) {
    Vec2 c = canvas.centre();
    float r = static_cast<float>(canvas.width()) * 0.34f;
    DrawGlow(canvas, Shell(Circle(c, r), 4.0f), WithAlpha(style::kWhite, 0.55f), 18.0f);
    canvas.Fill(Shell(Circle(c, r), 5.0f), style::kWhite);
    for (int i = 0; i < 12; ++i) {
        Vec2 dir = FromAngle(static_cast<float>(i) * kPi / 6.0f);
        canvas.Fill(Capsule(c + dir * (r + 14.0f), c + dir * (r + 30.0f), 3.5f), WithAlpha(style::kWhite, 0.9f));
    }
}

// A jagged fiery burst: an orange star behind a golden one, a pale hot core and a glow.
void DrawBoom(Canvas& canvas) {
    Vec2 c = canvas.centre();
    float s = static_cast<float>(canvas.width()) * 0.5f;
    DrawGlow(canvas, Circle(c, s * 0.45f), WithAlpha(kBoomMiddle, 0.6f), s * 0.4f);
    canvas.Fill(RegularStar(c, s * 0.9f, s * 0.5f, 12), WithAlpha(kBoomOuter, 0.9f));
    canvas.Fill(RegularStar(c, s * 0.66f, s * 0.38f, 12, kPi / 12.0f), kBoomMiddle);
    canvas.Fill(Circle(c, s * 0.3f), kBoomCore);
}

}  // namespace

void AddBombEffectSprites(std::vector<SpriteDef>& out) {
    out.push_back({"lightning_bolt", 256, 32, ItemMeta(), DrawLightningBolt, style::kTextureSupersample});
    out.push_back({"bomb_selection_ring", 256, 256, ItemMeta(), DrawBombSelectionRing});
    out.push_back({"boom", 256, 256, ItemMeta(), DrawBoom});
}

}  // namespace artgen
