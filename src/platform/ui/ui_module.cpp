/*
 * Finds or installs the engine's UI module, and picks out and sorts the root canvases for drawing.
 */
#include "platform/ui/ui_module.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"

namespace engine {

UiModule& UiModule::Of(Engine& engine) {
    if (UiModule* m = engine.Module<UiModule>()) return *m;
    return engine.AddModule<UiModule>();
}

UiModule* UiModule::Find(const Engine& engine) {
    return engine.Module<UiModule>();
}

std::vector<Canvas*> UiModule::RootCanvasesInDrawOrder() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_)
        if (c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        const bool aOverlay = a->renderMode == RenderMode::ScreenSpaceOverlay;
        const bool bOverlay = b->renderMode == RenderMode::ScreenSpaceOverlay;
        // Reached when just one is an overlay: the other sorts first, so a camera canvas of order
        // 10 still lies under an overlay of order 0.
        if (aOverlay != bOverlay) return bOverlay;
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

}  // namespace engine
