#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine {

// A push button. A pointer click or a submit on the selected button runs onClick when the button
// is active and interactable; code that "presses" a button calls onClick.Invoke() directly,
// which runs the handlers whatever the button's state.
class Button : public Selectable {
public:
    UiEvent<> onClick;

    void OnSubmit() override { Press(); }
    void OnPointerClick() override { Press(); }

private:
    void Press() {
        if (IsActive() && IsInteractable()) onClick.Invoke();
    }
};

}  // namespace engine
