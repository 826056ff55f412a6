#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {

class Camera;  // a scene camera component of the renderer
class Graphic;

enum class RenderMode {
    ScreenSpaceOverlay,  // drawn over everything, straight in screen pixels
    ScreenSpaceCamera,   // laid out like an overlay but drawn through worldCamera
};

enum class CanvasScaleMode {
    ConstantPixelSize,    // one canvas unit is scaleFactor pixels
    ScaleWithScreenSize,  // the layout is made for referenceResolution and scaled to the screen
};

// The root of a tree of widgets. A root canvas (one with no canvas above it) covers the whole
// screen: its rectangle is the screen measured in canvas units, and every RectTransform below it
// is laid out inside that rectangle. The canvas object's own Transform takes no part in the
// layout. A canvas below another canvas is laid out like any other rectangle.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Higher orders are drawn later, on top, and get the pointer first.
    int sortingOrder = 0;
    // The camera that draws a ScreenSpaceCamera canvas, and through which screen points are
    // converted for it; filled in by the scene or by the code that owns the camera.
    Ref<Camera> worldCamera;
    float planeDistance = 100;

    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    // 0 scales by the width ratio, 1 by the height ratio, in between blends the two
    // logarithmically, so a wider or taller screen than the reference keeps the layout balanced.
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;  // for ConstantPixelSize

    // Pixels per canvas unit on a screen of this size.
    float ScaleFactorFor(Vec2 screenSize) const;
    // The root canvas's rectangle size in canvas units on a screen of this size.
    Vec2 CanvasSizeFor(Vec2 screenSize) const;

    bool isRootCanvas() const;
    // The topmost canvas at or above this one.
    Canvas* rootCanvas();

    // The live graphics below this canvas in the order they are drawn: a parent before its
    // children, earlier siblings before later ones, so later ones are on top. Inactive objects
    // and disabled canvases below this one hide their whole subtree.
    std::vector<Graphic*> GraphicsInDrawOrder() const;

protected:
    void OnBecameLive() override;
    void OnBecameDormant() override;

private:
    mutable bool warnedReference_ = false;
    mutable bool warnedScale_ = false;
};

// The topmost canvas at or above an object, or null when it is not on a canvas.
Canvas* RootCanvasOf(const GameObject& object);
// Whether an object is on screen as far as canvases go: active, below a live root canvas, and
// with no disabled canvas on the way up.
bool IsOnShownCanvas(const GameObject& object);

}  // namespace engine
