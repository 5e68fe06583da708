#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/mesh_builder.h"
#include "engine/render/rect.h"

namespace engine {

// The triangles one UI graphic draws, in its RectTransform's local space (the pivot at the
// origin), with texture coordinates from the texture's bottom-left. The canvas moves them into
// place, tints, fades and clips them. One buffer is reused for every graphic.
class UiMesh {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }

    uint32_t AddVertex(Vector2 position, Vector2 uv, Color color) {
        vertices.push_back(MeshVertex{position, uv, color});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // An axis-aligned quad: `uv` spans the same corners as `area`.
    void AddQuad(const Rect& area, const Rect& uv, Color color);

    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

}  // namespace engine
