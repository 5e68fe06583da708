#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/render/blend_mode.h"
#include "engine/render/rect.h"

namespace engine {

class Texture;

// A vertex as renderers produce it: world units (or screen pixels from the bottom-left for
// screen-space UI), texture coordinates from the texture's bottom-left, tint.
struct MeshVertex {
    Vector2 position;
    Vector2 uv;
    Color color = Color::white();
};

// Triangles sharing a texture and blend mode, a slice of the builder's index list.
struct MeshBatch {
    const Texture* texture;
    BlendMode blend;
    uint32_t firstIndex;
    uint32_t indexCount;
};

// Collects the triangles one renderer draws this frame. The render system clips and projects
// them; the builder is reused for every renderer, so it keeps its storage.
class MeshBuilder {
public:
    void Clear();
    void SetMaterial(const Texture* texture, BlendMode blend);

    uint32_t AddVertex(const MeshVertex& v) {
        vertices_.push_back(v);
        return static_cast<uint32_t>(vertices_.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Corners counter-clockwise from the bottom-left.
    void AddQuad(const MeshVertex& bottomLeft, const MeshVertex& bottomRight, const MeshVertex& topRight,
                 const MeshVertex& topLeft);

    // A triangle whose uv are given in units of `uvRect` (0..1 covers the rect once). It is cut
    // where its uv cross the rect's edges so that every piece samples inside the rect: with
    // `repeat` the rect tiles; without, the rect's edge texels stretch beyond it. The backends
    // accept only uv inside [0, 1], so this is how tiling and out-of-rect vertices are drawn.
    void AddMappedTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const Rect& uvRect,
                           bool repeat);

    std::span<const MeshVertex> vertices() const { return vertices_; }
    std::span<const uint32_t> indices() const { return indices_; }
    const std::vector<MeshBatch>& batches() const { return batches_; }
    bool empty() const { return indices_.empty(); }

private:
    // A corner of a piece being cut out of a mapped triangle, and the segment that the edge
    // from it to the next corner lies on (an index into carriers_): one of the triangle's own
    // edges, or the part of a cell line inside the triangle.
    struct CutCorner {
        MeshVertex vertex;
        uint32_t carrier;
    };

    MeshBatch& CurrentBatch();
    // Keeps the part of a convex piece where uv[axis] >= value (or <= value).
    void CutAlong(const std::vector<CutCorner>& in, int axis, float value, bool keepAbove, std::vector<CutCorner>& out);
    uint32_t AddCarrier(const MeshVertex& p, const MeshVertex& q);
    // Appends a convex polygon lying in one uv cell as triangles, its uv mapped into the rect.
    void AddMappedPiece(std::span<const CutCorner> polygon, Vector2 cell, const Rect& uvRect, bool repeat);

    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<MeshBatch> batches_;
    const Texture* texture_ = nullptr;
    BlendMode blend_ = BlendMode::Alpha;
    std::vector<CutCorner> clipA_, clipB_, column_;
    // Segments the corners of the current triangle's pieces lie on, ends in a fixed order.
    std::vector<std::array<MeshVertex, 2>> carriers_;
    // The corners of a piece still to be split into triangles.
    std::vector<uint32_t> ring_;
};

}  // namespace engine
