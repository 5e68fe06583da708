/*
 * Copies each call's vertices and indices together with the current target, so a recorded draw
 * stays intact when the caller reuses its buffers.
 */
#include "engine/render/draw_recorder.h"

#include "engine/render/render_texture.h"

namespace engine {

void DrawRecorder::DrawTriangles(const Texture* texture, BlendMode blend, const DrawVertex* vertices, int vertexCount,
                                 const int* indices, int indexCount) {
    Draw d{texture, blend, target_, std::vector<DrawVertex>(vertices, vertices + vertexCount),
           std::vector<int>(indices, indices + indexCount)};
    draws_.push_back(std::move(d));
}

}  // namespace engine
