#pragma once
#include "engine/core/vector2.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

// Between the playfield's world and the level interface's canvases, so that everything that
// puts a widget over the field (score pop-ups) or sends something from the field to a widget
// (diamonds flying to the goal counter) agrees on where things are.

// The point of `canvas`'s own rectangle (local units, origin at its pivot) over world point
// `world` as `camera` shows it. A direct child of the canvas anchored at its centre takes this
// as its local position. Screen overlays go through the camera's screen; canvases drawn in the
// world take the world point as it is.
engine::Vector2 WorldToCanvasPosition(engine::Vector2 world, const engine::Canvas& canvas,
                                      const engine::Camera& camera);

// The world point under the pivot of `widget` (a rectangle on any canvas), as `camera` shows
// the playfield.
engine::Vector2 CanvasToWorldPosition(const engine::RectTransform& widget, const engine::Camera& camera);

}  // namespace game
