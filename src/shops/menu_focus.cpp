#include "shops/menu_focus.h"

#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"

namespace game {

void FocusButton(engine::Engine& engine, engine::GameObject* button) {
    engine::EventSystem* events = engine::EventSystem::Of(engine);
    if (!events) return;
    events->SetSelectedGameObject(nullptr);
    events->SetSelectedGameObject(button);
}

void GaragesActive(engine::Engine& engine) {
    FocusButton(engine, engine.Find("garageButton"));
}

}  // namespace game
