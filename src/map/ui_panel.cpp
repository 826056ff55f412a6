/*
 * Show and Hide set the wanted state, and Update moves the group opacity towards it frame by
 * frame. Once a hidden panel has faded below 0.01, Update calls AfterHide, which deactivates the
 * object. Show activates it again before the fade in.
 */
#include "map/ui_panel.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/ui/canvas_group.h"

namespace Zembla {

void UIPanel::Awake() {
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = &gameObject().AddComponent<engine::CanvasGroup>();
    canvas_group = group;
    group->alpha = 0;
    visible_ = false;
    OnPanelAwake();
}

void UIPanel::Start() {
    OnPanelStart();
}

void UIPanel::Update() {
    if (engine::CanvasGroup* g = canvas_group.get()) {
        const float dt = engine().time().deltaTime;
        // At the default speed of 4, a 0.05 s frame moves alpha by 0.2.
        g->alpha =
            std::clamp(g->alpha + (visible_ ? display_speed : -display_speed) * dt, 0.0f, 1.0f);
        if (g->alpha < 0.01f && !visible_) {
            AfterHide();
            return;
        }
    }
    OnPanelUpdate();
}

void UIPanel::Toggle(bool instant) {
    if (visible_)
        Hide(instant);
    else
        Show(instant);
}

void UIPanel::Show(bool instant) {
    visible_ = true;
    gameObject().SetActive(true);
    // A speed near zero would barely move the fade, so alpha jumps straight to its end value.
    if ((instant || display_speed < 0.01f) && canvas_group) canvas_group->alpha = 1;
    if (onShow) onShow();
}

void UIPanel::Hide(bool instant) {
    visible_ = false;
    if ((instant || display_speed < 0.01f) && canvas_group) canvas_group->alpha = 0;
    if (onHide) onHide();
}

void UIPanel::AfterHide() {
    gameObject().SetActive(false);
}

// Acts only on a change of state, so repeated calls don't run onShow or onHide again.
void UIPanel::SetVisible(bool visi) {
    if (visi && !visible_)
        Show(false);
    else if (visible_ && !visi)
        Hide(false);
}

bool UIPanel::IsFullyVisible() const {
    return visible_ && GetAlpha() > 0.99f;
}

float UIPanel::GetAlpha() const {
    return canvas_group ? canvas_group->alpha : 0.0f;
}

}  // namespace Zembla
