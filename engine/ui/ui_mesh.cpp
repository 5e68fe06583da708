/*
 * Appends a rectangle as four corner vertices, starting at the minimum corner and going round, and
 * two triangles that share the diagonal a-c.
 */
#include "engine/ui/ui_mesh.h"

namespace engine {

void UiMesh::AddQuad(const Rect& area, const Rect& uv, Color color) {
    // Written as negated comparisons so that a NaN size is rejected too.
    if (!(area.width > 0.0f) || !(area.height > 0.0f)) return;
    const uint32_t a = AddVertex(area.min(), uv.min(), color);
    const uint32_t b = AddVertex({area.xMax(), area.yMin()}, {uv.xMax(), uv.yMin()}, color);
    const uint32_t c = AddVertex(area.max(), uv.max(), color);
    const uint32_t d = AddVertex({area.xMin(), area.yMax()}, {uv.xMin(), uv.yMax()}, color);
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

}  // namespace engine
