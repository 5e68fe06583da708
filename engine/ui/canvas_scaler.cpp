/*
 * Turns a screen size into the factor from UI units to pixels, by the mode set on the component.
 */
#include "engine/ui/canvas_scaler.h"

#include <cmath>

#include "engine/core/mathf.h"

namespace engine {

float CanvasScaler::ScaleFor(float w, float h) const {
    float scale = 1.0f;
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize: scale = scaleFactor; break;
        case ScaleMode::ConstantPhysicalSize:
            scale = defaultSpriteDPI > 0.0f ? fallbackScreenDPI / defaultSpriteDPI : 1.0f;
            break;
        case ScaleMode::ScaleWithScreenSize: {
            // A zero, negative or NaN size leaves the scale at 1 and keeps the divisions and
            // logarithms below defined.
            if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f) || !(w > 0.0f) || !(h > 0.0f)) break;
            const float kw = w / referenceResolution.x, kh = h / referenceResolution.y;
            switch (screenMatchMode) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    // In log space, so halving the width and doubling the height cancel out.
                    const float logW = std::log2(kw), logH = std::log2(kh);
                    // A 1440 by 1280 screen against 720 by 1280 gives kw 2 and kh 1, so a blend of
                    // 0.5 yields 2^0.5, about 1.41.
                    scale = std::exp2(Mathf::Lerp(logW, logH, matchWidthOrHeight));
                    break;
                }
                case ScreenMatchMode::Expand: scale = std::fmin(kw, kh); break;
                case ScreenMatchMode::Shrink: scale = std::fmax(kw, kh); break;
            }
            break;
        }
    }
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

}  // namespace engine
