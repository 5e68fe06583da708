#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/vector2.h"
#include "engine/serial/reflect.h"

namespace engine {

// ConstantPixelSize: one UI unit is `scaleFactor` pixels. ScaleWithScreenSize: the canvas is
// `referenceResolution` units large, scaled to the screen by matching its width, its height or
// a blend of both in log space (MatchWidthOrHeight, 0 = width, 1 = height), or so that it
// fits inside (Expand) or covers (Shrink) the screen. ConstantPhysicalSize: `fallbackScreenDPI`
// over `defaultSpriteDPI` (the platform reports no DPI).
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// Sizes the root canvas on its object. For world-space canvases only the pixel densities
// apply: text is rasterised at `dynamicPixelsPerUnit` pixels per UI unit.
class CanvasScaler : public Behaviour {
public:
    // authored
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{720.0f, 1280.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;
    float dynamicPixelsPerUnit = 1.0f;
    float fallbackScreenDPI = 96.0f;
    float defaultSpriteDPI = 96.0f;

    // UI units to pixels for a screen of this size.
    float ScaleFor(float screenWidth, float screenHeight) const;
};

}  // namespace engine

REFLECT_ENUM(engine::ScaleMode, ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize)
REFLECT_ENUM(engine::ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)
REFLECT(engine::CanvasScaler, uiScaleMode, scaleFactor, referenceResolution, screenMatchMode, matchWidthOrHeight,
        referencePixelsPerUnit, dynamicPixelsPerUnit, fallbackScreenDPI, defaultSpriteDPI)
