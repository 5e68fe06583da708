#pragma once
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/vector2.h"
#include "engine/render/rect.h"

namespace game {

// How the camera follower frames a level, worked out for the screen the game is made for, so
// the content checker can tell whether a level's walls stay in view.
struct LevelFraming {
    // The window's own size: portrait, 9 by 16.
    static constexpr float kScreenWidth = 720.0f;
    static constexpr float kScreenHeight = 1280.0f;
    // How far inside the view the walls must stay: the border drawn along them reaches a
    // quarter unit outward, and a little backdrop beyond it shows the level's edge as an edge.
    static constexpr float kMargin = 0.5f;

    // Where the camera stands while the view shows the heights from `bottom` to `top`.
    struct Stop {
        engine::Vector2 camera;
        float bottom = 0.0f;
        float top = 0.0f;
    };

    float viewWidth = 0.0f;         // the background's width fills the screen's width
    float orthographicSize = 0.0f;  // half the view's height
    bool scrolls = false;
    // A level that fits: one stop, at the centre of the bounds. A level that scrolls: the
    // camera takes the x of the centre path point nearest to the goal's height, so one stop per
    // path point, covering the heights the camera has there (half way to the neighbouring
    // points, within the follower's vertical clamp) with the view's height around them.
    std::vector<Stop> stops;

    // The framing the follower gives a level whose outlines span `bounds` (grown from the
    // origin), shown over a background `backgroundWidth` wide, with the centre path `path`
    // (bottom to top; empty: nothing to scroll along, so the level is framed as if it fitted).
    static LevelFraming Of(engine::Rect bounds, float backgroundWidth, std::span<const engine::Vector2> path);

    struct Miss {
        engine::Vector2 point;  // a point of the outline
        Stop stop;              // where the camera shows that height without it
    };
    // The first place where the closed outline through `worldPoints` comes closer than kMargin
    // to the edge of a view the camera takes, or leaves it: for a level that fits anywhere, for
    // a level that scrolls only sideways (it scrolls to what is above and below).
    std::optional<Miss> FirstMiss(std::span<const engine::Vector2> worldPoints) const;
};

// LevelFraming for the level loaded in the world (the scene with a Camera2DFollow): one error
// for `file` per outline that leaves the view, naming where, or for a level without a
// background to size the view by. Nothing for scenes that are no level.
std::vector<engine::Error> CheckLevelFraming(std::string_view file);

}  // namespace game
