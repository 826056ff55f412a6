#include "platform/ui/draw_list.h"

#include <cmath>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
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
    return {above.alpha * own.alpha, above.interactable && own.interactable,
            above.blocksRaycasts && own.blocksRaycasts};
}

void Walk(GameObject& object, const UiFrame* parentFrame, const UiFrame& rootFrame,
          const GroupState& above, const std::function<void(const UiNode&)>& visit) {
    if (!object.activeInHierarchy()) return;
    const RectTransform* rt = nullptr;
    for (const auto& comp : object.components()) {
        if (comp->IsDestroyed()) continue;
        if (parentFrame)
            if (const auto* c = dynamic_cast<const Canvas*>(comp.get()); c && !c->enabled()) return;
        if (!rt) rt = dynamic_cast<const RectTransform*>(comp.get());
    }
    const UiFrame frame = parentFrame ? parentFrame->Child(object, rt) : rootFrame;
    const GroupState groups = ApplyGroups(object, above);
    visit(UiNode{object, rt, frame, groups});
    for (GameObject* child : object.children()) Walk(*child, &frame, rootFrame, groups, visit);
}

}  // namespace

void WalkCanvas(const Canvas& root, Vec2 screen, const std::function<void(const UiNode&)>& visit) {
    GameObject& top = root.gameObject();
    const GroupState above =
        top.parentObject() ? CanvasGroup::Resolve(*top.parentObject()) : GroupState{};
    Walk(top, nullptr, UiFrame::OfRootCanvas(root, screen), above, visit);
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
                    tinter = s;
                    break;
                }
            Color c = tinter ? MultiplyColors(g->color, tinter->CurrentTint()) : g->color;
            c.a *= node.groups.alpha;
            items.push_back({g, node.frame.rect, node.frame.localToScreen, c});
        }
    });
    return items;
}

}  // namespace engine
