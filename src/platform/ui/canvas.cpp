/*
 * Works out a canvas's scale and size for a given screen, and where an object stands among nested
 * canvases. Going live registers the canvas with the engine's UiModule, and going dormant removes
 * it. Root searches walk the parents to the top and keep the last canvas found, so the outermost
 * wins. GraphicsInDrawOrder goes the other way, down through the children, leaving out hidden
 * branches.
 */
#include "platform/ui/canvas.h"

#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_module.h"

namespace engine {

float Canvas::ScaleFactorFor(Vec2 screen) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) {
        if (scaleFactor > 0 && std::isfinite(scaleFactor)) return scaleFactor;
        // The flag limits this to one warning per canvas, however often the scale is asked for.
        if (!warnedScale_) {
            warnedScale_ = true;
            LogWarning("Canvas " + name() + ": scale factor " + std::to_string(scaleFactor) +
                       " is not a positive number, using 1");
        }
        return 1;
    }
    Vec2 ref = referenceResolution;
    if (!(ref.x > 0 && ref.y > 0 && std::isfinite(ref.x) && std::isfinite(ref.y))) {
        if (!warnedReference_) {
            warnedReference_ = true;
            LogWarning("Canvas " + name() + ": reference resolution " + std::to_string(ref.x) +
                       "x" + std::to_string(ref.y) + " is not usable, using 1920x1080");
        }
        ref = {1920, 1080};
    }
    // A minimised window reports no size; nothing is visible then, any scale will do.
    if (!(screen.x > 0 && screen.y > 0)) return 1;
    const float match = std::isfinite(matchWidthOrHeight) ? Clamp01(matchWidthOrHeight) : 0.5f;
    // Blending logarithms makes doubling and halving equal and opposite steps. A 3840x1080 screen
    // against 1920x1080 gives 1 and 0, and a match of 0.5 then gives 2^0.5, about 1.41.
    const float logW = std::log2(screen.x / ref.x);
    const float logH = std::log2(screen.y / ref.y);
    return std::exp2(Lerp(logW, logH, match));
}

Vec2 Canvas::CanvasSizeFor(Vec2 screen) const {
    const float s = ScaleFactorFor(screen);
    return {std::max(screen.x, 0.0f) / s, std::max(screen.y, 0.0f) / s};
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject().parentObject(); p; p = p->parentObject())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (GameObject* p = gameObject().parentObject(); p; p = p->parentObject())
        if (Canvas* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

namespace {

// An object's own graphics come before its children's, so children draw later. A disabled nested
// canvas drops its whole branch; the starting canvas is exempt from that check.
void CollectGraphics(const GameObject& object, bool isStart, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy()) return;
    if (!isStart)
        if (const Canvas* c = object.GetComponent<Canvas>(); c && !c->enabled()) return;
    for (Graphic* g : object.GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back(g);
    for (const GameObject* child : object.children()) CollectGraphics(*child, false, out);
}

}  // namespace

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    CollectGraphics(gameObject(), true, out);
    return out;
}

void Canvas::OnBecameLive() {
    UiModule::Of(engine()).Add(*this);
}

void Canvas::OnBecameDormant() {
    // Uses Find and accepts null: without a module there is nothing to be removed from.
    if (UiModule* m = UiModule::Find(engine())) m->Remove(*this);
}

// Counts a canvas on the object itself, and disabled ones too; null when there is none.
Canvas* RootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const GameObject* o = &object; o; o = o->parentObject())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

// One disabled canvas anywhere up the chain hides the object, and so does having no canvas at all.
bool IsOnShownCanvas(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    Canvas* root = nullptr;
    for (const GameObject* o = &object; o; o = o->parentObject())
        if (Canvas* c = o->GetComponent<Canvas>()) {
            if (!c->enabled()) return false;
            root = c;
        }
    return root != nullptr;
}

}  // namespace engine
