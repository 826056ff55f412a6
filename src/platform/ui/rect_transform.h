#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/rect.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;

// The rectangle of a widget, laid out inside its parent's rectangle.
//
// anchorMin and anchorMax pin the rectangle's corners to fractions of the parent's rectangle
// ((0, 0) its lower-left, (1, 1) its upper-right corner). sizeDelta is the size beyond the
// distance between the anchors (the full size when both anchors are the same point). pivot is
// the point of the rectangle, as a fraction of its size, that is placed, scaled and rotated
// about.
//
// The pivot's position is the object's Transform localPosition (x, y): its offset from the
// anchor reference point, the point between the two anchors at the pivot's fraction. So
// anchoredPosition() and transform().localPosition() are one value: setting either moves the
// other. localPosition.z, localRotation and localScale apply about the pivot and carry down to
// the children. Because anchors depend on the parent, the Transform's world position of a
// widget is not its place on screen; use the rectangle and corner queries below.
//
// Every layout query takes the screen size in pixels; the overloads without it use the
// engine's current screen size (Input::screenSize). Screen coordinates have their origin at the
// bottom-left, like the pointer positions of the input; canvas units are measured from the
// lower-left corner of the root canvas.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    // The lower-left and upper-right corners relative to the anchors (the margins of a
    // stretched rectangle). Setting one keeps the other corner where it is.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 offset);
    void SetOffsetMax(Vec2 offset);
    // Fills the parent's rectangle exactly: anchors at its corners, no margins.
    void StretchToParent();

    // This rectangle in its own units, relative to the pivot.
    Rect rect(Vec2 screenSize) const;
    Rect rect() const;
    // The four corners, lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> CanvasCorners(Vec2 screenSize) const;
    std::array<Vec2, 4> ScreenCorners(Vec2 screenSize) const;
    std::array<Vec2, 4> ScreenCorners() const;
    // The axis-aligned bounds of the corners: the rectangle itself when nothing is rotated.
    Rect CanvasRect(Vec2 screenSize) const;
    Rect CanvasRect() const;
    Rect ScreenRect(Vec2 screenSize) const;
    Rect ScreenRect() const;
    // Maps this rectangle's own units (origin at the pivot) to screen pixels; z carries the
    // local z offsets. A renderer draws the rectangle by this matrix with a pixel projection.
    Mat4 LocalToScreenMatrix(Vec2 screenSize) const;
    // Pixels per canvas unit of the root canvas, or 1 when not on a canvas.
    float CanvasScale(Vec2 screenSize) const;

    // A screen point in this rectangle's own units (origin at the pivot), or none when the
    // rectangle is scaled flat.
    std::optional<Vec2> ScreenPointToLocalPoint(Vec2 screenPoint, Vec2 screenSize) const;
    bool ContainsScreenPoint(Vec2 screenPoint, Vec2 screenSize) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    // The topmost canvas above (or on) this object, or null.
    Canvas* rootCanvas() const;

private:
    Vec2 CurrentScreenSize() const;
};

// The layout of one object: its rectangle in its own units (origin at its pivot) and the matrix
// from those units to screen pixels. Code that walks a whole tree (drawing, pointer hits) builds
// each child's frame from its parent's, which is far cheaper than asking every object alone.
struct UiFrame {
    Rect rect;
    Mat4 localToScreen;

    // The frame of a root canvas on a screen of this size.
    static UiFrame OfRootCanvas(const Canvas& canvas, Vec2 screenSize);
    // The frame of a child object (with its RectTransform, or null for a plain object).
    UiFrame Child(const GameObject& child, const RectTransform* childRect) const;
    // The axis-aligned screen box of the rectangle's corners.
    Rect ScreenBounds() const;
    // A screen point in this frame's own units, or none when the frame is scaled flat.
    std::optional<Vec2> ToLocal(Vec2 screenPoint) const;
    bool Contains(Vec2 screenPoint) const;
};

// Creates a scene object with a RectTransform, ready to take widgets.
GameObject& CreateUIObject(Engine& engine, std::string name, GameObject* parent);
// The same, placed: anchored, pivoted at `anchor` of its parent, `size` big at `position`.
GameObject& CreateUIObject(Engine& engine, std::string name, GameObject* parent, Vec2 anchor,
                           Vec2 position, Vec2 size);

}  // namespace engine
