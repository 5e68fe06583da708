/*
 * Batches triangles into runs that each become one backend call. SetMaterial only notes the wanted
 * state; Current opens or reuses a run when the next vertex or triangle arrives, so material
 * changes with no geometry between them cost nothing. Add a triangle's vertices and its indices
 * under the same material, because indices count from the start of their run.
 */
#include "engine/render/draw_list.h"

namespace engine {

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    texture_ = nullptr;
    blend_ = BlendMode::Alpha;
}

void DrawList::SetMaterial(const Texture* texture, BlendMode blend) {
    texture_ = texture;
    blend_ = blend;
}

DrawList::Run& DrawList::Current() {
    if (runs_.empty() || runs_.back().texture != texture_ || runs_.back().blend != blend_) {
        // An empty run left behind by a material change is reused instead of kept.
        if (!runs_.empty() && runs_.back().indexCount == 0) {
            Run& r = runs_.back();
            // Vertices that no triangle used are dropped, so the run starts right where the
            // previous one ends.
            vertices_.resize(r.firstVertex);
            r = Run{texture_, blend_, static_cast<uint32_t>(vertices_.size()), 0,
                    static_cast<uint32_t>(indices_.size()), 0};
            if (runs_.size() >= 2) {
                Run& prev = runs_[runs_.size() - 2];
                // For materials A, B, A where B got no triangles, the last A rejoins the first
                // run. Its vertices and indices are still the tail of both arrays, so appending
                // keeps the run contiguous.
                if (prev.texture == texture_ && prev.blend == blend_) {
                    runs_.pop_back();
                    return runs_.back();
                }
            }
            return r;
        }
        runs_.push_back(Run{texture_, blend_, static_cast<uint32_t>(vertices_.size()), 0,
                            static_cast<uint32_t>(indices_.size()), 0});
    }
    return runs_.back();
}

int DrawList::AddVertex(const DrawVertex& v) {
    Run& r = Current();
    vertices_.push_back(v);
    // Numbering restarts at 0 in each run, matching Submit, which passes a pointer to the run's
    // first vertex.
    return static_cast<int>(r.vertexCount++);
}

void DrawList::AddTriangle(int a, int b, int c) {
    Run& r = Current();
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
    r.indexCount += 3;
}

int DrawList::runVertexCount() const {
    if (runs_.empty() || runs_.back().texture != texture_ || runs_.back().blend != blend_) return 0;
    return static_cast<int>(runs_.back().vertexCount);
}

void DrawList::Submit(RenderBackend& backend) const {
    for (const Run& r : runs_) {
        if (r.indexCount == 0) continue;
        backend.DrawTriangles(r.texture, r.blend, vertices_.data() + r.firstVertex, static_cast<int>(r.vertexCount),
                              indices_.data() + r.firstIndex, static_cast<int>(r.indexCount));
    }
}

}  // namespace engine
