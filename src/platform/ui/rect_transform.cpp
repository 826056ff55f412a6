/*
 * Works out where a widget lies by climbing to the topmost canvas and then building frames back
 * down to the widget. UiFrame::Child does one level of that, turning anchors, pivot and size into
 * a rectangle and a matrix. Most queries of RectTransform go through Compute and differ in what
 * they take from its result. Nothing is cached, so each such query walks the whole chain of
 * parents again and sees changes at once. The setters only change sizeDelta, the anchors and the
 * Transform's position.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

namespace engine {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// Carries the root canvas's scale along with the frame, so that CanvasCorners can turn pixels back
// into canvas units.
struct Layout {
    UiFrame frame;
    bool onCanvas = false;
    float scale = 1;
};

// Recurses up to the root and applies one Child step per level on the way back. The root itself
// gets rootFrame unchanged, so its own RectTransform has no effect. Without a canvas the chain
// starts from an empty frame, whose zero-size rectangle puts every anchor at the same point.
UiFrame FrameOf(const GameObject& object, const GameObject* root, const UiFrame& rootFrame) {
    if (&object == root) return rootFrame;
    const GameObject* parent = object.parentObject();
    const UiFrame above = parent ? FrameOf(*parent, root, rootFrame) : UiFrame{};
    return above.Child(object, object.GetComponent<RectTransform>());
}

Layout Compute(const GameObject& target, Vec2 screen) {
    const GameObject* rootObject = nullptr;
    const Canvas* root = nullptr;
    // Does not stop at the first canvas: a later find replaces an earlier one, so the topmost wins
    // and nested canvases are laid out like ordinary children.
    for (const GameObject* o = &target; o; o = o->parentObject())
        if (const Canvas* c = o->GetComponent<Canvas>()) {
            root = c;
            rootObject = o;
        }
    Layout out;
    UiFrame rootFrame;
    if (root) {
        out.onCanvas = true;
        out.scale = root->ScaleFactorFor(screen);
        rootFrame = UiFrame::OfRootCanvas(*root, screen);
    }
    out.frame = FrameOf(target, rootObject, rootFrame);
    return out;
}

std::array<Vec2, 4> Corners(const Rect& r, const Mat4& m) {
    const Vec2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    std::array<Vec2, 4> out;
    for (int i = 0; i < 4; ++i) {
        // The rectangle lies at z 0 in its own space; the z that a parent or rotation adds is
        // dropped, as the screen is flat.
        const Vec3 p = m.MultiplyPoint({local[i].x, local[i].y, 0});
        out[static_cast<size_t>(i)] = {p.x, p.y};
    }
    return out;
}

Rect Bounds(const std::array<Vec2, 4>& c) {
    // Starts from a corner and not from zero, which would stretch the box to the screen's origin.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

}  // namespace

Rect UiFrame::ScreenBounds() const {
    return Bounds(Corners(rect, localToScreen));
}

UiFrame UiFrame::OfRootCanvas(const Canvas& canvas, Vec2 screen) {
    const float scale = canvas.ScaleFactorFor(screen);
    const Vec2 size = canvas.CanvasSizeFor(screen);
    UiFrame f;
    // Canvas units with the origin at the canvas centre, the pivot of a root canvas.
    f.rect = Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
    // The scale applies first, then the move to the middle of the screen. On an 800 by 600 screen
    // with scale 2, the point (10, 0) lands on pixel (420, 300). A negative screen size counts as
    // zero.
    f.localToScreen =
        Mat4::Translation({std::max(screen.x, 0.0f) * 0.5f, std::max(screen.y, 0.0f) * 0.5f, 0}) *
        Mat4::Scale({scale, scale, 1});
    return f;
}

UiFrame UiFrame::Child(const GameObject& child, const RectTransform* rt) const {
    const Transform& t = child.transform();
    const Vec3 local = t.localPosition();
    Vec2 pivotPos{local.x, local.y};
    // Stays empty for an object without a RectTransform, so the anchors of its children all fall
    // on that object's own point.
    Rect childRect;
    if (rt) {
        const Vec2 pMin = rect.min(), pSize = rect.size();
        // The parent's rectangle is relative to its pivot, so its corner must be added to the
        // fractions. Take a parent of 200 by 100 from (-100, -50), anchors (0, 0) and (1, 0),
        // sizeDelta (-20, 30) and pivot (0.5, 0). The size is then (180, 30), the reference point
        // (0, -50) and the child's rectangle runs from (-90, 0).
        const Vec2 aMin = pMin + Mul(rt->anchorMin, pSize);
        const Vec2 aMax = pMin + Mul(rt->anchorMax, pSize);
        const Vec2 size = (aMax - aMin) + rt->sizeDelta;
        const Vec2 reference = aMin + Mul(aMax - aMin, rt->pivot);
        pivotPos = reference + pivotPos;
        // Placed so that the pivot is the origin, which makes the rotation and scale below turn
        // about it.
        childRect = Rect(-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y);
    }
    // An object without a RectTransform is a point at its localPosition from the parent's
    // pivot, as in a plain scene tree.
    UiFrame f;
    f.rect = childRect;
    // The parent's matrix stands on the left, so the child's own placement applies first and the
    // parent's scale and rotation carry down.
    f.localToScreen = localToScreen * Mat4::TRS({pivotPos.x, pivotPos.y, local.z},
                                                t.localRotation(), t.localScale());
    return f;
}

std::optional<Vec2> UiFrame::ToLocal(Vec2 point) const {
    // The screen is flat, so only the x-y part of the matrix matters.
    const Mat4& m = localToScreen;
    // The matrix is stored by columns: a and b are where the x axis goes, c and d where the y axis
    // goes, and elements 12 and 13 are the offset.
    const float a = m.m[0], b = m.m[1], c = m.m[4], d = m.m[5];
    const float det = a * d - b * c;
    // A scale of zero on either axis squeezes the rectangle to a line, and then no single local
    // point belongs to a pixel.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return std::nullopt;
    const float px = point.x - m.m[12], py = point.y - m.m[13];
    // The inverse of the 2 by 2 part. With scale 2 and offset (400, 300), pixel (420, 300) gives 2
    // * 20 / 4 = 10, so the local point is (10, 0).
    return Vec2{(d * px - c * py) / det, (-b * px + a * py) / det};
}

bool UiFrame::Contains(Vec2 point) const {
    const std::optional<Vec2> local = ToLocal(point);
    // A frame that is scaled flat contains no point.
    return local && rect.Contains(*local);
}

Vec2 RectTransform::anchoredPosition() const {
    const Vec3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    const Vec3 p = transform().localPosition();
    // z is kept, because it holds the widget's depth offset and is no part of the anchored
    // position.
    transform().SetLocalPosition({position.x, position.y, p.z});
}

Vec2 RectTransform::offsetMin() const {
    // The pivot's position less the share of the size below and left of it: at x = 10 with a
    // sizeDelta of 100 and a centred pivot, the offsets are -40 and 60.
    return anchoredPosition() - Mul(sizeDelta, pivot);
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta, Vec2{1, 1} - pivot);
}

void RectTransform::SetOffsetMin(Vec2 offset) {
    // Must be taken before sizeDelta changes, since offsetMin reads it. In the example of
    // offsetMin, moving -40 to -20 is a change of 20: sizeDelta becomes 80 and the position 20,
    // which leaves the upper offset at 60.
    const Vec2 change = offset - offsetMin();
    sizeDelta -= change;
    SetAnchoredPosition(anchoredPosition() + Mul(change, Vec2{1, 1} - pivot));
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    const Vec2 change = offset - offsetMax();
    sizeDelta += change;
    // The pivot follows by its own fraction of the growth; with a pivot of 0 it stays put and the
    // rectangle only grows away from it.
    SetAnchoredPosition(anchoredPosition() + Mul(change, pivot));
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    // Position zero fits the parent whatever the pivot, as the reference point sits at the pivot's
    // fraction of the parent. Rotation, scale and z are left as they are.
    SetAnchoredPosition({0, 0});
}

Vec2 RectTransform::CurrentScreenSize() const {
    return engine().input().screenSize();
}

Rect RectTransform::rect(Vec2 screen) const {
    return Compute(gameObject(), screen).frame.rect;
}
Rect RectTransform::rect() const {
    return rect(CurrentScreenSize());
}

std::array<Vec2, 4> RectTransform::CanvasCorners(Vec2 screen) const {
    const Layout l = Compute(gameObject(), screen);
    // Off a canvas the corners stay undivided.
    std::array<Vec2, 4> c = Corners(l.frame.rect, l.frame.localToScreen);
    // Canvas units from the lower-left corner are pixels over the scale.
    if (l.onCanvas)
        for (Vec2& p : c) p = p / l.scale;
    return c;
}

std::array<Vec2, 4> RectTransform::ScreenCorners(Vec2 screen) const {
    const Layout l = Compute(gameObject(), screen);
    return Corners(l.frame.rect, l.frame.localToScreen);
}
std::array<Vec2, 4> RectTransform::ScreenCorners() const {
    return ScreenCorners(CurrentScreenSize());
}

Rect RectTransform::CanvasRect(Vec2 screen) const {
    return Bounds(CanvasCorners(screen));
}
Rect RectTransform::CanvasRect() const {
    return CanvasRect(CurrentScreenSize());
}
Rect RectTransform::ScreenRect(Vec2 screen) const {
    return Bounds(ScreenCorners(screen));
}
Rect RectTransform::ScreenRect() const {
    return ScreenRect(CurrentScreenSize());
}

Mat4 RectTransform::LocalToScreenMatrix(Vec2 screen) const {
    return Compute(gameObject(), screen).frame.localToScreen;
}

float RectTransform::CanvasScale(Vec2 screen) const {
    // Asks only the root canvas for its factor, so scales set on the objects in between are not
    // included.
    const Canvas* root = rootCanvas();
    return root ? root->ScaleFactorFor(screen) : 1.0f;
}

std::optional<Vec2> RectTransform::ScreenPointToLocalPoint(Vec2 point, Vec2 screen) const {
    return Compute(gameObject(), screen).frame.ToLocal(point);
}

bool RectTransform::ContainsScreenPoint(Vec2 point, Vec2 screen) const {
    return Compute(gameObject(), screen).frame.Contains(point);
}

bool RectTransform::ContainsScreenPoint(Vec2 point) const {
    return ContainsScreenPoint(point, CurrentScreenSize());
}

Canvas* RectTransform::rootCanvas() const {
    return RootCanvasOf(gameObject());
}

GameObject& CreateUIObject(Engine& engine, std::string name, GameObject* parent) {
    GameObject& object = engine.CreateObject(std::move(name), parent);
    object.AddComponent<RectTransform>();
    return object;
}

GameObject& CreateUIObject(Engine& engine, std::string name, GameObject* parent, Vec2 anchor,
                           Vec2 position, Vec2 size) {
    GameObject& object = CreateUIObject(engine, std::move(name), parent);
    auto* rt = object.GetComponent<RectTransform>();
    // One point serves as both anchors and pivot, which makes size the full size. With an anchor
    // of (1, 1) and a position of (-10, -10), the object's upper-right corner sits 10 units inside
    // the parent's.
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return object;
}

}  // namespace engine
