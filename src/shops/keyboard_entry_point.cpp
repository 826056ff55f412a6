#include "shops/keyboard_entry_point.h"

#include "platform/ui/event_system.h"

namespace game {

void KeyboardEntryPoint::LateUpdate() {
    engine::EventSystem* events = engine::EventSystem::Of(engine());
    if (!events) return;
    for (const auto& candidate : candidates)
        if (candidate && candidate->activeInHierarchy()) {
            if (events->firstSelectedGameObject.get() != candidate.get())
                events->firstSelectedGameObject = candidate;
            return;
        }
}

}  // namespace game
