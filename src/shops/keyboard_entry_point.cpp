/*
 * Offers a panel's first active candidate to the event system, remembering the last offer and
 * frame so an unchanged panel stays quiet.
 */
#include "shops/keyboard_entry_point.h"

#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"

namespace game {

void KeyboardEntryPoint::LateUpdate() {
    const uint64_t frame = engine().time().frameCount;
    // A gap in the frame count means the panel was hidden: last run in 5, now 9, and 5 + 1 != 9.
    const bool justShown = lastFrame_ + 1 != frame;
    lastFrame_ = frame;
    engine::GameObject* action = nullptr;
    for (const auto& candidate : candidates)
        if (candidate && candidate->activeInHierarchy()) {
            action = candidate.get();
            break;
        }
    if (!action || (!justShown && offered_.get() == action)) return;
    offered_ = action;
    if (engine::EventSystem* events = engine::EventSystem::Of(engine()))
        events->firstSelectedGameObject = action;
}

}  // namespace game
