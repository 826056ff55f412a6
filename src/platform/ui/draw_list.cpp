/*
 * Flattens a root canvas into the graphics to draw, through one recursive walk that hands each
 * shown object to a callback before its children. The walk carries the parent's frame, the
 * combined group state and the clip rectangle down the tree, and these live on its stack, so a
 * UiNode is valid only during its visit. BuildDrawList adds widget tints and group alpha on top.
 * The event system hit-tests with the same walk, so drawing and pointing share one order and
 * layout.
 */
#include "platform/ui/draw_list.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_module.h"

namespace engine {

namespace {

// The canvas groups of one object applied on top of what its parent allows.
GroupState ApplyGroups(const GameObject& object, const GroupState& above) {
    GroupState own;
    bool ignoreAbove = false;
    bool any = false;
    for (const auto& comp : object.components()) {
        const auto* g = dynamic_cast<const CanvasGroup*>(comp.get());
        if (!g || g->IsDestroyed() || !g->enabled()) continue;
        any = true;
        own.alpha *= std::isfinite(g->alpha) ? Clamp01(g->alpha) : 1.0f;
        own.interactable = own.interactable && g->interactable;
        own.blocksRaycasts = own.blocksRaycasts && g->blocksRaycasts;
        ignoreAbove = ignoreAbove || g->ignoreParentGroups;
    }
    if (!any) return above;
    if (ignoreAbove) return own;
    // With 0.5 from above and a group of 0.4 here, the object and its children get 0.2; if that
    // group ignored its parents, the return before this one would have given 0.4.
    return {above.alpha * own.alpha, above.interactable && own.interactable,
            above.blocksRaycasts && own.blocksRaycasts};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not overlap give an empty one, not a negative size: x spans 0..10 and
    // 20..30 make x0 20 and x1 10, and the right edge is raised to 20.
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

void Walk(GameObject& object, const UiFrame* parentFrame, const UiFrame& rootFrame,
          const GroupState& above, const Rect* clipAbove,
          const std::function<void(const UiNode&)>& visit) {
    if (!object.activeInHierarchy()) return;
    const RectTransform* rt = nullptr;
    bool masks = false;
    for (const auto& comp : object.components()) {
        if (comp->IsDestroyed()) continue;
        // Only canvases below the root are tested, since the root has no parent frame. Returning
        // here skips the object itself as well as its children.
        if (parentFrame)
            if (const auto* c = dynamic_cast<const Canvas*>(comp.get()); c && !c->enabled()) return;
        if (!rt) rt = dynamic_cast<const RectTransform*>(comp.get());
        if (const auto* m = dynamic_cast<const RectMask2D*>(comp.get()); m && m->enabled())
            masks = true;
    }
    const UiFrame frame = parentFrame ? parentFrame->Child(object, rt) : rootFrame;
    const GroupState groups = ApplyGroups(object, above);
    visit(UiNode{object, rt, frame, groups, clipAbove});
    Rect ownClip;
    const Rect* clip = clipAbove;
    if (masks) {
        // A mask limits its children and not its own object, which was visited with clipAbove.
        // Nested masks intersect, so a clip can only shrink on the way down.
        ownClip = clipAbove ? Intersect(*clipAbove, frame.ScreenBounds()) : frame.ScreenBounds();
        clip = &ownClip;
    }
    for (GameObject* child : object.children())
        Walk(*child, &frame, rootFrame, groups, clip, visit);
}

}  // namespace

void WalkCanvas(const Canvas& root, Vec2 screen, const std::function<void(const UiNode&)>& visit) {
    GameObject& top = root.gameObject();
    // Groups above the root canvas count too. Resolving starts at the parent because Walk applies
    // the root object's own groups itself.
    const GroupState above =
        top.parentObject() ? CanvasGroup::Resolve(*top.parentObject()) : GroupState{};
    Walk(top, nullptr, UiFrame::OfRootCanvas(root, screen), above, nullptr, visit);
}

std::vector<UiDrawItem> BuildDrawList(const Canvas& root, Vec2 screen) {
    // Graphics that a widget names as its target take that widget's tint.
    std::vector<std::pair<const Graphic*, const Selectable*>> targets;
    if (const UiModule* ui = UiModule::Find(root.engine()))
        for (const Selectable* s : ui->selectables())
            if (const Graphic* g = s->targetGraphic.get()) targets.push_back({g, s});

    std::vector<UiDrawItem> items;
    WalkCanvas(root, screen, [&](const UiNode& node) {
        // A widget that names no target tints the first graphic of its own object.
        const Graphic* first = nullptr;
        const Selectable* implicit = nullptr;
        for (const auto& comp : node.object.components()) {
            if (comp->IsDestroyed()) continue;
            // A disabled graphic still counts as the first, so the implicit tint does not pass on
            // to the next one.
            if (!first) first = dynamic_cast<const Graphic*>(comp.get());
            const auto* s = dynamic_cast<const Selectable*>(comp.get());
            if (s && !s->targetGraphic && s->isActiveAndEnabled()) implicit = s;
        }
        for (const auto& comp : node.object.components()) {
            auto* g = dynamic_cast<Graphic*>(comp.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            const Selectable* tinter = g == first ? implicit : nullptr;
            for (const auto& [target, s] : targets)
                if (target == g) {
                    // A widget that names this graphic beats the implicit one, and the first such
                    // widget in the list wins.
                    tinter = s;
                    break;
                }
            Color c = tinter ? MultiplyColors(g->color, tinter->CurrentTint()) : g->color;
            c.a *= node.groups.alpha;
            UiDrawItem item{g, node.frame.rect, node.frame.localToScreen, c, false, {}};
            if (node.clip) {
                item.clipped = true;
                // Copied, because the pointer leads to a local variable of the walk.
                item.clip = *node.clip;
            }
            items.push_back(item);
        }
    });
    return items;
}

}  // namespace engine
