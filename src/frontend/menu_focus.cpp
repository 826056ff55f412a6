/*
 * Moves keyboard and gamepad focus to UI buttons, directly through the event system or by
 * forwarding to the in-game menu controller. The forwarding methods fetch the controller through
 * Helper() and quietly skip the call when there is none; Garagesactive() then finds its button by
 * name instead.
 */
#include "frontend/menu_focus.h"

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

UIControlHelper* MenuFocus::Helper() const {
    // The find writes into the caller's own reference, so later calls skip the search; while
    // nothing is found, each call searches the scene again.
    if (!helper_) helper_ = engine_.FindObjectOfType<UIControlHelper>(true);
    return helper_.get();
}

bool MenuFocus::available() const {
    return Helper() != nullptr;
}

int MenuFocus::count2() const {
    UIControlHelper* helper = Helper();
    return helper ? helper->count2 : 0;
}

void MenuFocus::SetCount2(int value) {
    if (UIControlHelper* helper = Helper()) helper->count2 = value;
}

void MenuFocus::ResetCount2() {
    if (UIControlHelper* helper = Helper()) helper->ResetCount2();
}

void MenuFocus::Call(FocusCall focus) {
    if (UIControlHelper* helper = Helper(); helper && focus) (helper->*focus)();
}

void MenuFocus::Garagesactive() {
    if (UIControlHelper* helper = Helper()) {
        helper->Garagesactive();
        return;
    }
    // The panel may still be opening this frame, so its button is looked up shown or not.
    for (engine::Button* button : engine_.FindObjectsOfType<engine::Button>(true))
        if (button->gameObject().name == "garageButton") {
            FocusButton(engine_, &button->gameObject());
            return;
        }
}

}  // namespace game
