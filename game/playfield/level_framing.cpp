/*
 * Predicts the views the follower camera takes over a level and checks the outlines against them.
 * CheckLevelFraming gathers the outlines, the background width and the centre path from the loaded
 * scene, LevelFraming::Of turns them into camera stops, and FirstMiss tests one outline at a time,
 * in world space, against those stops. The clamp and the scroll test mirror the follower's rules,
 * so a change to either side has to be made on both.
 */
#include "game/playfield/level_framing.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/render/sprite_shape_controller.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/playfield/level_settings.h"

namespace game {

using engine::Vector2;

namespace {

// The follower keeps the view within 4 units of the bounds vertically, the top limit winning.
float ClampCameraY(float y, const engine::Rect& bounds, float orthographicSize) {
    // The order matters when the view is taller than the bounds plus 8: for bounds from 0 to 10
    // and a half height of 12, the lower limit is 8 and the upper 2, and the result is 2.
    y = std::max(y, bounds.yMin() - 4.0f + orthographicSize);
    return std::min(y, bounds.yMax() + 4.0f - orthographicSize);
}

// The part of segment a-b between the heights `bottom` and `top`, as its two ends; nothing
// when the segment passes above or below.
std::optional<std::pair<Vector2, Vector2>> WithinBand(Vector2 a, Vector2 b, float bottom, float top) {
    // A segment that only touches the band still counts, as a part of one point.
    if (std::max(a.y, b.y) < bottom || std::min(a.y, b.y) > top) return std::nullopt;
    auto at = [&](float y) {
        const float t = (y - a.y) / (b.y - a.y);
        return Vector2{a.x + (b.x - a.x) * t, y};
    };
    Vector2 from = a, to = b;
    // A level segment would divide by zero in the interpolation; having passed the test above, it
    // lies wholly within the band and needs no cutting. Otherwise each end outside is moved along
    // the segment: (0, 0) to (10, 10) in the band 4 to 6 becomes (4, 4) to (6, 6).
    if (a.y != b.y) {
        if (from.y < bottom) from = at(bottom);
        if (from.y > top) from = at(top);
        if (to.y < bottom) to = at(bottom);
        if (to.y > top) to = at(top);
    }
    return std::make_pair(from, to);
}

}  // namespace

LevelFraming LevelFraming::Of(engine::Rect bounds, float backgroundWidth, std::span<const Vector2> path) {
    LevelFraming f;
    f.viewWidth = backgroundWidth;
    // The width fixes the height through the screen's proportions: a background 9 wide gives a
    // view 16 high and a half height of 8.
    f.orthographicSize = backgroundWidth / kScreenWidth * kScreenHeight * 0.5f;
    // The follower's own test: the view without the interface bars against the outlines.
    const engine::Rect scrollTest(0.0f, 0.0f, f.viewWidth, 2.0f * f.orthographicSize - 9.0f);
    // Diagonals are compared, not heights. With a background 9 wide the test view is 9 by 7,
    // diagonal about 11.4, so bounds of 8 by 10, diagonal about 12.8, scroll.
    f.scrolls = !path.empty() && scrollTest.size().magnitude() < bounds.size().magnitude();
    const float half = f.orthographicSize;
    if (!f.scrolls) {
        const Vector2 centre = bounds.center();
        f.stops.push_back({centre, centre.y - half, centre.y + half});
        return f;
    }
    constexpr float kFar = std::numeric_limits<float>::max();
    for (size_t i = 0; i < path.size(); ++i) {
        // Path heights 0, 10 and 30 give the middle point the camera heights from 5 to 20.
        const float low = i == 0 ? -kFar : (path[i - 1].y + path[i].y) * 0.5f;
        const float high = i + 1 == path.size() ? kFar : (path[i].y + path[i + 1].y) * 0.5f;
        // Clamping comes before the half height is added, because the limits apply to the camera's
        // centre and not to the edges of its view.
        const float from = ClampCameraY(low, bounds, half), to = ClampCameraY(high, bounds, half);
        f.stops.push_back({{path[i].x, ClampCameraY(path[i].y, bounds, half)}, from - half, to + half});
    }
    return f;
}

std::optional<LevelFraming::Miss> LevelFraming::FirstMiss(std::span<const Vector2> worldPoints) const {
    const float half = viewWidth * 0.5f;
    for (const Stop& stop : stops) {
        const float left = stop.camera.x - half + kMargin, right = stop.camera.x + half - kMargin;
        // A level that fits must also stay clear of the top and bottom; one that scrolls shows
        // those as it goes.
        const float bottom = scrolls ? stop.bottom : stop.bottom + kMargin;
        const float top = scrolls ? stop.top : stop.top - kMargin;
        for (size_t i = 0; i < worldPoints.size(); ++i) {
            // The index wraps round, so the last point is joined to the first and the closing
            // segment is tested too.
            const Vector2 a = worldPoints[i], b = worldPoints[(i + 1) % worldPoints.size()];
            // Testing the points alone is enough here: the view is a rectangle, so a segment
            // between two points inside it cannot leave it.
            if (!scrolls) {
                if (a.x < left || a.x > right || a.y < bottom || a.y > top) return Miss{a, stop};
                continue;
            }
            // A long wall can cross this view with both its ends above or below it, so the segment
            // is cut to the band first. Along a straight piece x is furthest out at an end, so
            // testing the two ends covers the whole piece.
            const auto part = WithinBand(a, b, bottom, top);
            if (!part) continue;
            for (const Vector2 p : {part->first, part->second})
                if (p.x < left || p.x > right) return Miss{p, stop};
        }
    }
    return std::nullopt;
}

std::vector<engine::Error> CheckLevelFraming(std::string_view file) {
    std::vector<engine::Error> errors;
    if (!engine::FindObjectOfType<Camera2DFollow>()) return errors;
    std::vector<engine::Ref<engine::SpriteShapeController>> outlines;
    for (engine::SpriteShapeController* c : engine::FindObjectsOfType<engine::SpriteShapeController>())
        outlines.emplace_back(c);
    // The path is read from the first outline only, as the follower does.
    const LevelSettings* level = outlines.empty() ? nullptr : outlines.front()->GetComponent<LevelSettings>();
    if (!level) return errors;  // the creation order check names what is missing

    const float backgroundWidth = Camera2DFollow::BackgroundSpriteWidth();
    // Written as a negated comparison so that a width that is not a number is rejected along with
    // zero and negative ones.
    if (!(backgroundWidth > 0.0f)) {
        errors.push_back({std::string(file), "Background",
                          "the level has no background sprite to size the view by, so the view is only as wide "
                          "as the outline and its border is cut off"});
        return errors;
    }
    const std::vector<Vector2> path = level->GetPathCollider();
    const LevelFraming framing = LevelFraming::Of(Camera2DFollow::GetBounds(outlines), backgroundWidth, path);
    for (const auto& outline : outlines) {
        const auto* edge = outline->GetComponent<engine::EdgeCollider2D>();
        if (!edge) continue;
        std::vector<Vector2> world;
        // Edge points are local to the collider's object, while the stops are in world units, so
        // each is transformed before the test.
        for (const Vector2& p : edge->points) {
            const engine::Vector3 w = edge->transform()->TransformPoint({p.x, p.y, 0.0f});
            world.push_back({w.x, w.y});
        }
        const std::optional<LevelFraming::Miss> miss = framing.FirstMiss(world);
        if (!miss) continue;
        const float half = framing.viewWidth * 0.5f;
        const LevelFraming::Stop& s = miss->stop;
        errors.push_back(
            {std::string(file), edge->transform()->path() + " EdgeCollider2D",
             fmt::format("the outline at ({}, {}) is not {} units inside the view from ({}, {}) to ({}, {}) that the "
                         "camera gives a level that {}",
                         miss->point.x, miss->point.y, LevelFraming::kMargin, s.camera.x - half, s.bottom,
                         s.camera.x + half, s.top, framing.scrolls ? "scrolls, at this height" : "fits the screen")});
    }
    return errors;
}

}  // namespace game
