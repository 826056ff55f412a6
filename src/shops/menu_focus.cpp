#include "shops/menu_focus.h"

#include "frontend/ui_control_helper.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"

namespace game {

void FocusButton(engine::Engine& engine, engine::GameObject* button) {
    engine::EventSystem* events = engine::EventSystem::Of(engine);
    if (!events) return;
    events->SetSelectedGameObject(nullptr);
    events->SetSelectedGameObject(button);
}

void GaragesActive(engine::Engine& engine, UIControlHelper* menus) {
    if (menus) {
        menus->Garagesactive();
        return;
    }
    // The panel may still be opening this frame, so its button is looked up shown or not.
    for (engine::Button* button : engine.FindObjectsOfType<engine::Button>(true))
        if (button->gameObject().name == "garageButton") {
            FocusButton(engine, &button->gameObject());
            return;
        }
}

}  // namespace game
