#include "icon_art.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::Color;

// Coverage of a shape from its signed distance (negative inside), with a soft edge `edge`
// wide, so the small sizes stay smooth after the supersampling.
float Cover(float distance, float edge) {
    return std::clamp(0.5f - distance / edge, 0.0f, 1.0f);
}

Color Over(Color below, Color above, float coverage) {
    const float a = above.a * coverage;
    return {below.r + (above.r - below.r) * a, below.g + (above.g - below.g) * a,
            below.b + (above.b - below.b) * a, std::max(below.a, a)};
}

float RoundedBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Distance to a ring of radius r around (cx, cy), limited to angles a0..a1 (radians).
float Arc(float x, float y, float cx, float cy, float r, float width, float a0, float a1) {
    const float angle = std::atan2(y - cy, x - cx);
    if (angle < a0 || angle > a1) {
        const float ex0 = cx + r * std::cos(a0), ey0 = cy + r * std::sin(a0);
        const float ex1 = cx + r * std::cos(a1), ey1 = cy + r * std::sin(a1);
        return std::min(std::hypot(x - ex0, y - ey0), std::hypot(x - ex1, y - ey1)) - width;
    }
    return std::fabs(std::hypot(x - cx, y - cy) - r) - width;
}

}  // namespace

engine::Color IconColorAt(float x, float y) {
    constexpr float kEdge = 0.006f;
    const Color night{0.07f, 0.08f, 0.13f, 1};
    const Color skid{0.22f, 0.23f, 0.30f, 1};
    const Color drift{1.0f, 0.80f, 0.12f, 1};  // the drift score's yellow
    const Color body{0.90f, 0.16f, 0.18f, 1};
    const Color glass{0.85f, 0.92f, 1.0f, 1};

    Color c = Color::Clear();
    c = Over(c, night, Cover(RoundedBox(x, y, 0.5f, 0.5f, 0.47f, 0.47f, 0.12f), kEdge));
    // Two skid marks curving up from the bottom left, and the drift line between them.
    for (float r : {0.50f, 0.62f})
        c = Over(c, skid, 0.85f * Cover(Arc(x, y, 0.92f, 0.02f, r, 0.018f, 1.75f, 2.9f), kEdge));
    c = Over(c, drift, Cover(Arc(x, y, 0.92f, 0.02f, 0.56f, 0.028f, 1.6f, 2.95f), kEdge));

    // The car, nose up and to the right, sliding sideways at the top of the line.
    const float a = -0.6f, ca = std::cos(a), sa = std::sin(a);
    const float cx = 0.66f, cy = 0.66f;
    const float lx = (x - cx) * ca - (y - cy) * sa, ly = (x - cx) * sa + (y - cy) * ca;
    c = Over(c, Color{0, 0, 0, 0.45f},
             Cover(RoundedBox(lx + 0.02f, ly - 0.02f, 0, 0, 0.11f, 0.19f, 0.05f), 0.04f));
    c = Over(c, body, Cover(RoundedBox(lx, ly, 0, 0, 0.10f, 0.18f, 0.045f), kEdge));
    c = Over(c, glass, Cover(RoundedBox(lx, ly, 0, 0.055f, 0.075f, 0.045f, 0.02f), kEdge));
    c = Over(c, glass, 0.7f * Cover(RoundedBox(lx, ly, 0, -0.095f, 0.07f, 0.03f, 0.015f), kEdge));
    return c;
}
