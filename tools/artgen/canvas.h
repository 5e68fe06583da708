#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/artgen/rgba.h"
#include "tools/artgen/sdf.h"

namespace artgen {

// What a paint sees at one sample: where it is and how far inside the shape being filled
// (negative distance = inside), so shading can follow the shape's edge.
struct Fragment {
    Vec2 p;
    float distance = 0.0f;
};
using Paint = std::function<Rgba(const Fragment&)>;

enum class Blend {
    Over,   // normal painting
    Atop,   // only where something is already drawn (highlights, stripes on a body)
    Erase,  // cuts the shape out of what is there (holes, gaps)
};

// 8-bit RGBA, straight alpha, rows from the top: what the PNG writer takes.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// A supersampled RGBA raster. Shapes are filled from their distance field: on edge pixels
// each sample gets an analytic coverage from the distance (half a sample of soft edge), and
// the samples are box-filtered down on Resolve, which together give clean edges even at sharp
// corners. Paint is evaluated once per pixel.
class Canvas {
public:
    Canvas(int width, int height, int supersample);

    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 centre() const { return {static_cast<float>(width_) * 0.5f, static_cast<float>(height_) * 0.5f}; }

    void Fill(const Sdf& shape, Rgba colour, Blend blend = Blend::Over);
    void Fill(const Sdf& shape, const Paint& paint, Blend blend = Blend::Over);
    // Paints outside the shape too, up to `reach` pixels away; the paint's alpha decides the
    // falloff (glows, soft shadows). Coverage is not applied.
    void Field(const Sdf& shape, float reach, const Paint& paint, Blend blend = Blend::Over);
    // Every sample, for textures and backgrounds.
    void PaintAll(const std::function<Rgba(Vec2)>& paint);

    // Box-filters the samples to pixels and un-premultiplies. Fully transparent pixels take
    // the colour of their neighbours, so bilinear filtering in the game never pulls in black.
    Image Resolve() const;

private:
    void Raster(const Sdf& shape, float reach, const Paint& paint, Blend blend, bool antialias);
    void BlendSample(size_t index, Rgba colour, float coverage, Blend blend);

    int width_;
    int height_;
    int ss_;
    int sampleWidth_;
    int sampleHeight_;
    // Premultiplied RGBA per sample.
    std::vector<float> samples_;
};

}  // namespace artgen
