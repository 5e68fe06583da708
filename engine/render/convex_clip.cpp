#include "engine/render/convex_clip.h"

namespace engine::clip {

void ClipToHalfPlane(std::span<const Vector2> in, HalfPlane plane, std::vector<Vector2>& out, float tolerance) {
    out.clear();
    const size_t n = in.size();
    if (n == 0) return;
    // A crossing computed at a corner that lies on the line is that corner again; keeping both
    // would make a zero-length edge, whose direction is noise.
    auto same = [tolerance](Vector2 p, Vector2 q) {
        return std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance;
    };
    auto push = [&](Vector2 p) {
        if (out.empty() || !same(out.back(), p)) out.push_back(p);
    };
    Vector2 prev = in[n - 1];
    float prevD = plane.Distance(prev) + tolerance;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 cur = in[i];
        const float curD = plane.Distance(cur) + tolerance;
        const bool curIn = curD >= 0.0f;
        const bool prevIn = prevD >= 0.0f;
        if (curIn != prevIn) {
            // The crossing point, computed from the inside end so it is the same point
            // whichever direction the edge is walked.
            const float t = prevIn ? prevD / (prevD - curD) : curD / (curD - prevD);
            push(prevIn ? prev + (cur - prev) * t : cur + (prev - cur) * t);
        }
        if (curIn) push(cur);
        prev = cur;
        prevD = curD;
    }
    while (out.size() > 1 && same(out.back(), out.front())) out.pop_back();
    if (out.size() < 3) out.clear();
}

}  // namespace engine::clip
