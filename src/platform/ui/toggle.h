#pragma once

#include "platform/engine/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine {

class Graphic;

// An on/off switch. Its graphic (the check mark) is enabled exactly while it is on.
class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Runs onValueChanged only when the value changes.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* graphic);

    // A click or a submit flips it (when active and interactable).
    void OnSubmit() override { Flip(); }
    void OnPointerClick() override { Flip(); }

protected:
    void OnBecameLive() override;

private:
    void Set(bool on, bool notify);
    void Flip();
    void ShowGraphic();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
};

}  // namespace engine
