/*
 * Tests boxes against the view volume of a camera matrix, and measures how far a point is from a
 * box.
 */
#pragma once

#include <cmath>

#include "platform/engine/math.h"
#include "platform/graphics/geometry.h"

namespace engine::render {

// The six planes of a view-projection matrix (GL clip convention), for culling boxes.
struct Frustum {
    float planes[6][4] = {};

    explicit Frustum(const Mat4& vp) {
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                float* p = planes[i * 2 + s];
                const float sign = s == 0 ? 1.0f : -1.0f;
                // A point is inside when -w <= x <= w, and likewise for y and z. That gives w + x
                // >= 0 and w - x >= 0, so each plane is the last row plus or minus row i, positive
                // inside.
                for (int c = 0; c < 4; ++c) p[c] = vp.At(3, c) + sign * vp.At(i, c);
                float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                if (len > 1e-12f)
                    for (float& v : planes[i * 2 + s]) v /= len;
            }
    }

    bool Intersects(const Bounds& b) const {
        for (const auto& p : planes) {
            // r is the box's reach along the plane normal; below -r the whole box is outside. A
            // box near a corner can pass without being visible.
            float r = b.extents.x * std::fabs(p[0]) + b.extents.y * std::fabs(p[1]) +
                      b.extents.z * std::fabs(p[2]);
            float d = p[0] * b.center.x + p[1] * b.center.y + p[2] * b.center.z + p[3];
            if (d < -r) return false;
        }
        return true;
    }
};

// Distance from a point to the nearest point of a box (0 inside).
inline float DistanceToBounds(Vec3 p, const Bounds& b) {
    Vec3 lo = b.min(), hi = b.max();
    float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
    float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    float dz = std::max({lo.z - p.z, 0.0f, p.z - hi.z});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace engine::render
