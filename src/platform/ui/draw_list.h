#pragma once

#include <functional>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

// One object met by WalkCanvas, with its layout and what the canvas groups above allow it.
struct UiNode {
    GameObject& object;
    const RectTransform* rectTransform;  // null for a plain object
    const UiFrame& frame;
    const GroupState& groups;
    const Rect* clip;  // screen pixels the object may draw into, or null for no limit
};

// Visits the shown objects of a root canvas in drawing order: a parent before its children,
// earlier siblings before later ones (so each visit lies on top of the ones before). Inactive
// objects and disabled canvases below the root hide their whole subtree. One walk lays out the
// whole tree, each frame built from its parent's.
void WalkCanvas(const Canvas& root, Vec2 screenSize,
                const std::function<void(const UiNode&)>& visit);

// Everything a renderer needs to draw one graphic.
struct UiDrawItem {
    Graphic* graphic;
    Rect rect;           // in the graphic's own units, origin at its pivot
    Mat4 localToScreen;  // those units to screen pixels (origin bottom-left)
    Color color;         // the same as graphic->DrawColor()
    bool clipped = false;
    Rect clip;  // with `clipped`: the screen pixels the graphic may draw into (RectMask2D)
};

// The live graphics of a root canvas in drawing order, laid out for a screen of this size.
std::vector<UiDrawItem> BuildDrawList(const Canvas& root, Vec2 screenSize);

}  // namespace engine
