#pragma once
#include <memory>
#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector3.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_2d.h"

namespace engine {

// Stretch maps the texture once along the whole line; Tile repeats it every world unit.
enum class LineTextureMode { Stretch, Tile };

// A strip through a list of points, its width and colour blending from start to end. Joints
// are mitred (limited, so sharp turns do not spike).
class LineRenderer : public Renderer {
public:
    // authored
    std::vector<Vector3> positions;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;
    std::shared_ptr<Texture2D> texture;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Keeps the storage when shrinking, so a line that changes length every frame stays
    // allocation-free once it has been at its longest.
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    void SetPositions(std::span<const Vector3> points);
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(Color start, Color end) {
        startColor = start;
        endColor = end;
    }

    bool GetWorldBounds(Aabb2D& out) override;
    void BuildMesh(MeshBuilder& out, const RenderView& view) override;

private:
    Vector2 WorldPoint(size_t index) const;
    std::vector<Vector2> world_;
    std::vector<float> distance_;
};

}  // namespace engine

REFLECT_ENUM(engine::LineTextureMode, Stretch, Tile)
REFLECT_DERIVED(engine::LineRenderer, engine::Renderer, positions, startWidth, endWidth, widthMultiplier, startColor,
                endColor, useWorldSpace, loop, texture, textureMode)
