#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/render_backend.h"

namespace engine {

// What one camera draws this frame, in draw order, as runs of triangles that share a texture
// and blend mode. Consecutive triangles with the same texture go into one run, so each run is
// one backend call. Storage is kept between frames: a steady frame allocates nothing.
class DrawList {
public:
    struct Run {
        const Texture* texture;
        BlendMode blend;
        uint32_t firstVertex;
        uint32_t vertexCount;
        uint32_t firstIndex;
        uint32_t indexCount;
    };

    void Clear();
    // Later vertices and indices belong to a run with this texture and blend mode.
    void SetMaterial(const Texture* texture, BlendMode blend);
    // The index of the vertex within the current run, for AddTriangle.
    int AddVertex(const DrawVertex& v);
    void AddTriangle(int a, int b, int c);
    // Vertices of the current run so far (indices passed to AddTriangle count from here).
    int runVertexCount() const;

    void Submit(RenderBackend& backend) const;

    const std::vector<Run>& runs() const { return runs_; }
    size_t triangleCount() const { return indices_.size() / 3; }

private:
    Run& Current();

    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    std::vector<Run> runs_;
    const Texture* texture_ = nullptr;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine
