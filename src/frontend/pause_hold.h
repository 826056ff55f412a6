#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/vehicle/dashboard.h"

namespace game {
class UIControlHelper;
}

namespace game {

// What the pause menu takes from the game while it is open: the driving display and the car's
// control. Closing gives back only what opening took, so a car that something else was holding
// (a race's countdown, a results panel, a shop) stays held after the menu closes. While the
// pause lasts (the menu or a panel opened from it) the car takes no input even when an event
// frees it meanwhile, as a countdown's "GO!" does; that control comes back on resume.
class PauseHold : public engine::Component {
public:
    engine::Ref<UIControlHelper> helper;

    void Take();
    void GiveBack();
    // Frees the car: at once, or on resume while the pause is holding it.
    void Release();
    bool holding() const { return holding_; }

    void Update() override;

private:
    bool holding_ = false;
    bool giveControlBack_ = false;
    vehicle::DashboardMode displayBefore_ = vehicle::DashboardMode::Full;
};

}  // namespace game
