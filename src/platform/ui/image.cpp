/*
 * Turns a rectangle and a fill setting into a flat list of textured triangles. BuildMesh gives no
 * triangles, one whole quad, a cropped quad or a fan about the centre, and the helpers above it
 * append the vertices. It relies on SetFillAmount to keep the stored fraction finite and within
 * range. CreateUIPanel is separate: it places an object and gives it an Image when the colour is
 * visible.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {

// A piece of the rectangle and the matching piece of the picture.
void AddQuad(std::vector<UiVertex>& out, const Rect& r, const Rect& uv) {
    // The two triangles share the diagonal from lower-left to upper-right and both run clockwise
    // with y up.
    const UiVertex ll{{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}};
    const UiVertex ul{{r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}};
    const UiVertex ur{{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}};
    const UiVertex lr{{r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}};
    out.insert(out.end(), {ll, ul, ur, ll, ur, lr});
}

// The point where a ray from the centre of the square [-1, 1]² at `degrees` leaves it.
Vec2 SquareEdge(float degrees) {
    const float a = degrees * kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    // Dividing by the larger component puts the point on the edge: 30 degrees gives (0.866, 0.5),
    // which becomes (1, 0.577). That component is at least about 0.707, so the division never
    // meets zero.
    const float t = 1.0f / std::max(std::fabs(c), std::fabs(s));
    return {c * t, s * t};
}

// The sweep is even in the picture's own square and then stretched over the rectangle, so
// an eighth of a turn always ends in a corner whatever the rectangle's shape.
void AddRadial(std::vector<UiVertex>& out, const Rect& r, float amount, int origin,
               bool clockwise) {
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    // An origin outside 0 to 3 takes the nearest entry instead of reading past the table.
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sign = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;

    std::vector<float> steps{0};
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // The turn from the start to this corner in the sweep's direction, wrapped into 0 to 360.
        // Clockwise from the bottom, the corner at 225 gives -315, which becomes 45. A fill of
        // 0.25 sweeps 90 degrees, so the steps are 0, 45 and 90: two triangles that meet in the
        // lower-left corner.
        float d = std::fmod((corner - start) * sign, 360.0f);
        if (d < 0) d += 360.0f;
        if (d > 0 && d < sweep) steps.push_back(d);
    }
    // The corners were met in angle order, not in sweep order; unsorted, the triangles would
    // overlap.
    std::sort(steps.begin(), steps.end());
    steps.push_back(sweep);

    const Vec2 half = r.size() * 0.5f, centre = r.center();
    auto vertex = [&](Vec2 unit) {
        return UiVertex{{centre.x + unit.x * half.x, centre.y + unit.y * half.y},
                        {(unit.x + 1) * 0.5f, (unit.y + 1) * 0.5f}};
    };
    const UiVertex mid = vertex({0, 0});
    // Each pair of neighbouring steps makes one triangle with the centre. They wind the way the
    // sweep turns, so a counter-clockwise fill winds opposite to AddQuad.
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        out.push_back(mid);
        out.push_back(vertex(SquareEdge(start + sign * steps[i])));
        out.push_back(vertex(SquareEdge(start + sign * steps[i + 1])));
    }
}

}  // namespace

void Image::SetFillAmount(float amount) {
    // Positive infinity also gives 0, an empty image, not a full one.
    fillAmount_ = std::isfinite(amount) ? Clamp01(amount) : 0.0f;
}

std::vector<UiVertex> Image::BuildMesh(const Rect& r) const {
    std::vector<UiVertex> out;
    // Written as a negation so that a NaN size is refused too.
    if (!(r.width > 0 && r.height > 0)) return out;
    const float f = type == ImageType::Filled ? fillAmount_ : 1.0f;
    if (f <= 0) return out;
    // A full radial image ends here as well, so AddRadial only gets amounts strictly between 0 and
    // 1.
    if (f >= 1) {
        AddQuad(out, r, {0, 0, 1, 1});
        return out;
    }
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // The picture is cropped, not squeezed. With a width of 200 and f at 0.25, this is the
            // right-hand 50 units with u from 0.75 to 1. An origin other than 1 fills from the
            // left.
            if (fillOrigin == 1)
                AddQuad(out, Rect::MinMax(r.xMax() - r.width * f, r.yMin(), r.xMax(), r.yMax()),
                        {1 - f, 0, f, 1});
            else
                AddQuad(out, {r.x, r.y, r.width * f, r.height}, {0, 0, f, 1});
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 1)
                AddQuad(out, Rect::MinMax(r.xMin(), r.yMax() - r.height * f, r.xMax(), r.yMax()),
                        {0, 1 - f, 1, f});
            else
                AddQuad(out, {r.x, r.y, r.width, r.height * f}, {0, 0, 1, f});
            break;
        case FillMethod::Radial360:
            AddRadial(out, r, f, fillOrigin, fillClockwise);
            break;
    }
    return out;
}

GameObject& CreateUIPanel(Engine& engine, std::string name, GameObject* parent, Vec2 anchor,
                          Vec2 position, Vec2 size, Color color) {
    GameObject& o = CreateUIObject(engine, std::move(name), parent, anchor, position, size);
    if (color.a > 0) {
        auto& image = o.AddComponent<Image>();
        image.color = color;
        image.raycastTarget = false;
    }
    return o;
}

}  // namespace engine
