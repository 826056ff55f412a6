/*
 * Holds an on/off value and keeps a graphic in step with it; clicks and submits pass through Flip
 * to Set, which ignores repeats and notifies last.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/graphic.h"

namespace engine {

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    // The new graphic's enabled flag may not match isOn_ yet.
    ShowGraphic();
}

void Toggle::OnBecameLive() {
    Selectable::OnBecameLive();
    ShowGraphic();
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::Flip() {
    if (IsActive() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.get()) g->SetEnabled(isOn_);
}

}  // namespace engine
