/*
 * Climbs from an object through its parents, multiplying the alphas and and-ing the flags of the
 * enabled groups it meets.
 */
#include "platform/ui/canvas_group.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace engine {

GroupState CanvasGroup::Resolve(const GameObject& object) {
    GroupState state;
    for (const GameObject* o = &object; o; o = o->parentObject()) {
        bool stop = false;
        for (const auto& comp : o->components()) {
            const auto* g = dynamic_cast<const CanvasGroup*>(comp.get());
            if (!g || g->IsDestroyed() || !g->enabled()) continue;
            // A NaN or infinite alpha counts as 1, so one bad value cannot spoil the whole
            // product.
            state.alpha *= std::isfinite(g->alpha) ? Clamp01(g->alpha) : 1.0f;
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the object's whole component loop, so other groups beside the ignoring one
        // still count.
        if (stop) break;
    }
    return state;
}

}  // namespace engine
