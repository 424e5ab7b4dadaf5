/*
 * Holds the two outline helpers that need a loop over corners: the signed distance to a polygon,
 * and the corner list of a star, which has the form that distance takes.
 */
#include "assetgen/Geometry.h"

namespace assetgen {

// Needs at least one corner, and neighbouring corners must differ because dot(e, e) is a divisor.
// Either winding order works.
float sdf::polygon(Vec2 p, std::span<const Vec2> v) {
    // Nearest edge gives the distance; crossing parity of a horizontal ray gives the sign.
    float best = dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const Vec2 b = w - e * clamp01(dot(w, e) / dot(e, e));
        best = std::min(best, dot(b, b));
        // One end is inclusive and the other exclusive, so a ray through a shared corner does not
        // count it twice.
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(best);
}

std::vector<Vec2> starPoints(Vec2 centre, float outer, float inner, int points) {
    std::vector<Vec2> corners;
    corners.reserve(static_cast<std::size_t>(points) * 2);
    for (int i = 0; i < points * 2; ++i) {
        // Five points give ten corners 36 degrees apart, outer and inner in turn.
        const float angle = -pi / 2 + static_cast<float>(i) * pi / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        corners.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return corners;
}

}  // namespace assetgen
