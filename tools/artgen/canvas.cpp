/*
 * Draws distance-field shapes into a grid of premultiplied float samples and turns that grid into
 * 8-bit pixels. Both Fill overloads and Field go through Raster, which picks the touched pixels
 * and passes their samples to BlendSample; PaintAll calls BlendSample directly. They all write to
 * samples_, so the order of drawing calls decides the picture, and Atop and Erase act on what
 * earlier calls left. Resolve only reads the samples, so drawing can go on after it.
 */
#include "tools/artgen/canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// Pixels are visited in square blocks; a block whose centre lies farther from the shape
// than the block's half diagonal plus the paint's reach cannot be touched and is skipped.
constexpr int kBlock = 8;

// Adding 0.5 before the floor rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes
// 255.5, which floors to 255.
uint8_t ToByte(float v) {
    float c = std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f;
    return static_cast<uint8_t>(std::min(255.0f, std::floor(c)));
}

}  // namespace

// samples_ is sized from the two sample dimensions, so they must stay declared before it in the
// class. It starts at zero, a fully clear canvas.
Canvas::Canvas(int width, int height, int supersample)
    : width_(width),
      height_(height),
      ss_(supersample),
      sampleWidth_(width * supersample),
      sampleHeight_(height * supersample),
      samples_(static_cast<size_t>(sampleWidth_) * static_cast<size_t>(sampleHeight_) * 4, 0.0f) {}

// c has straight alpha while the stored sample is premultiplied, so colour is multiplied by alpha
// here. Half-transparent white over a clear sample stores 0.5 in all four channels.
void Canvas::BlendSample(size_t index, Rgba c, float coverage, Blend blend) {
    float* d = &samples_[index * 4];
    float a = Clamp01(c.a * coverage);
    if (a <= 0.0f) return;
    switch (blend) {
        case Blend::Over: {
            float keep = 1.0f - a;
            d[0] = c.r * a + d[0] * keep;
            d[1] = c.g * a + d[1] * keep;
            d[2] = c.b * a + d[2] * keep;
            d[3] = a + d[3] * keep;
            break;
        }
        case Blend::Atop: {
            // Source over destination, weighted by the destination's own alpha; alpha unchanged.
            float sa = a * d[3];
            // Where d[3] is 0 the new colour is weighted by 0, so clear samples stay clear. Opaque
            // white on alpha 0.5 stores colour 0.5, which still matches the unchanged alpha.
            float keep = 1.0f - a;
            d[0] = c.r * sa + d[0] * keep;
            d[1] = c.g * sa + d[1] * keep;
            d[2] = c.b * sa + d[2] * keep;
            break;
        }
        case Blend::Erase: {
            float keep = 1.0f - a;
            for (int k = 0; k < 4; ++k) d[k] *= keep;
            break;
        }
    }
}

void Canvas::Raster(const Sdf& shape, float reach, const Paint& paint, Blend blend, bool antialias) {
    const float step = 1.0f / static_cast<float>(ss_);
    const float blockHalfDiagonal = static_cast<float>(kBlock) * 0.7072f;
    // Extra slack because some fields (ellipses, smooth unions) are estimates, not exact.
    const float cullDistance = reach + blockHalfDiagonal * 1.5f + 2.0f;
    // A pixel whose centre is farther than this from the edge lies wholly on one side of it,
    // so only pixels on an edge pay for per-sample coverage.
    const float edgeBand = 1.0f;
    for (int by = 0; by < height_; by += kBlock) {
        for (int bx = 0; bx < width_; bx += kBlock) {
            int ex = std::min(bx + kBlock, width_), ey = std::min(by + kBlock, height_);
            Vec2 blockCentre{static_cast<float>(bx + ex) * 0.5f, static_cast<float>(by + ey) * 0.5f};
            if (shape(blockCentre) > cullDistance) continue;
            for (int y = by; y < ey; ++y) {
                for (int x = bx; x < ex; ++x) {
                    Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                    float d = shape(centre);
                    // A pixel centred just outside the edge can still hold covered samples, so
                    // antialiasing looks one pixel further. Paint can therefore see a distance of
                    // up to 1 even in a Fill.
                    if (d > reach + (antialias ? edgeBand : 0.0f)) continue;
                    // Paint is smooth across a pixel; evaluate it once and let the samples carry
                    // the coverage.
                    Rgba colour = paint(Fragment{centre, d});
                    bool edge = antialias && d > -edgeBand;
                    for (int sy = 0; sy < ss_; ++sy) {
                        for (int sx = 0; sx < ss_; ++sx) {
                            float cover = 1.0f;
                            if (edge) {
                                Vec2 p{static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) * step,
                                       static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) * step};
                                // Coverage falls from 1 to 0 across one sample width centred on
                                // the edge. With 4 samples per side, step is 0.25: a sample 0.125
                                // inside gets 1, one on the edge 0.5, one 0.125 outside 0.
                                cover = Clamp01(0.5f - shape(p) / step);
                                if (cover <= 0.0f) continue;
                            }
                            size_t index = static_cast<size_t>(y * ss_ + sy) * static_cast<size_t>(sampleWidth_) +
                                           static_cast<size_t>(x * ss_ + sx);
                            BlendSample(index, colour, cover, blend);
                        }
                    }
                }
            }
        }
    }
}

void Canvas::Fill(const Sdf& shape, Rgba colour, Blend blend) {
    Fill(shape, [colour](const Fragment&) { return colour; }, blend);
}

void Canvas::Fill(const Sdf& shape, const Paint& paint, Blend blend) { Raster(shape, 0.0f, paint, blend, true); }

// With antialias off, the samples of a pixel share one colour at full coverage, so a paint whose
// alpha is not 0 at `reach` ends in a hard step.
void Canvas::Field(const Sdf& shape, float reach, const Paint& paint, Blend blend) {
    Raster(shape, reach, paint, blend, false);
}

// Calls paint per sample, not per pixel: 4 samples per side means 16 calls for each pixel.
void Canvas::PaintAll(const std::function<Rgba(Vec2)>& paint) {
    const float step = 1.0f / static_cast<float>(ss_);
    for (int sy = 0; sy < sampleHeight_; ++sy) {
        for (int sx = 0; sx < sampleWidth_; ++sx) {
            Vec2 p{(static_cast<float>(sx) + 0.5f) * step, (static_cast<float>(sy) + 0.5f) * step};
            BlendSample(static_cast<size_t>(sy) * static_cast<size_t>(sampleWidth_) + static_cast<size_t>(sx), paint(p),
                        1.0f, Blend::Over);
        }
    }
}

Image Canvas::Resolve() const {
    Image image;
    image.width = width_;
    image.height = height_;
    const size_t pixels = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    std::vector<float> straight(pixels * 4, 0.0f);
    const float norm = 1.0f / static_cast<float>(ss_ * ss_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < ss_; ++sy) {
                const float* row = &samples_[(static_cast<size_t>(y * ss_ + sy) * static_cast<size_t>(sampleWidth_) +
                                              static_cast<size_t>(x * ss_)) * 4];
                for (int sx = 0; sx < ss_; ++sx, row += 4) {
                    sum[0] += row[0];
                    sum[1] += row[1];
                    sum[2] += row[2];
                    sum[3] += row[3];
                }
            }
            float* out = &straight[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
            float a = sum[3] * norm;
            out[3] = a;
            // Dividing by the averaged alpha keeps clear samples from darkening the colour: one
            // opaque white sample in four gives 0.25 / 0.25 = 1. Almost clear pixels skip the
            // division and stay black until the bleed below.
            if (a > 1e-6f)
                for (int k = 0; k < 3; ++k) out[k] = sum[k] * norm / a;
        }
    }

    // Bleed colour outwards into transparent pixels a few rings deep.
    std::vector<uint8_t> known(pixels, 0);
    size_t unknown = 0;
    for (size_t i = 0; i < pixels; ++i) {
        known[i] = straight[i * 4 + 3] > 1e-6f ? 1 : 0;
        unknown += known[i] ? 0 : 1;
    }
    for (int pass = 0; pass < 4 && unknown > 0; ++pass) {
        // New pixels are marked in a copy, so they feed their neighbours only from the next pass.
        // Each pass then grows the colour by one ring whatever the scan order, and clear pixels
        // more than four rings out stay black.
        std::vector<uint8_t> next = known;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                size_t i = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
                if (known[i]) continue;
                float sum[3] = {0, 0, 0};
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                        size_t j = static_cast<size_t>(ny) * static_cast<size_t>(width_) + static_cast<size_t>(nx);
                        if (!known[j]) continue;
                        for (size_t k = 0; k < 3; ++k) sum[k] += straight[j * 4 + k];
                        ++n;
                    }
                }
                if (n == 0) continue;
                // Only colour is written; alpha keeps its value, so the bleed adds no visible
                // pixels.
                for (size_t k = 0; k < 3; ++k) straight[i * 4 + k] = sum[k] / static_cast<float>(n);
                next[i] = 1;
            }
        }
        known.swap(next);
    }

    image.rgba.resize(pixels * 4);
    for (size_t i = 0; i < pixels * 4; ++i) image.rgba[i] = ToByte(straight[i]);
    return image;
}

}  // namespace artgen
