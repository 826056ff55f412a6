/*
 * Takes the driving display and the car's control on Take() and returns them on GiveBack(). In
 * between, giveControlBack_ tells whether the car is owed its control: it starts from the car's
 * state and is raised when the car is freed during the hold.
 */
#include "frontend/pause_hold.h"

#include "frontend/ui_control_helper.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/car.h"

namespace game {

void PauseHold::Take() {
    if (holding_) return;  // one pause at a time: a second call must not forget the first
    holding_ = true;
    if (auto* dashboard = vehicle::Dashboard::Find(engine())) {
        displayBefore_ = dashboard->displayType();
        dashboard->SetDisplayType(vehicle::DashboardMode::Off);
    }
    vehicle::Car* car = helper ? helper->paused.get() : nullptr;
    // A car already held when the pause begins leaves this false, so GiveBack() alone will not
    // free it.
    giveControlBack_ = car && car->canControl;
    if (car) car->canControl = false;
}

void PauseHold::GiveBack() {
    if (!holding_) return;
    holding_ = false;
    if (auto* dashboard = vehicle::Dashboard::Find(engine()))
        dashboard->SetDisplayType(displayBefore_);
    if (vehicle::Car* car = helper ? helper->paused.get() : nullptr; car && giveControlBack_)
        car->canControl = true;
    giveControlBack_ = false;
}

void PauseHold::Release() {
    if (holding_) {
        // Only noted here; GiveBack() does the freeing.
        giveControlBack_ = true;
    } else if (vehicle::Car* car = helper ? helper->paused.get() : nullptr) {
        car->canControl = true;
    }
}

void PauseHold::Update() {
    if (!holding_) return;
    vehicle::Car* car = helper ? helper->paused.get() : nullptr;
    if (car && car->canControl) {
        car->canControl = false;
        giveControlBack_ = true;
    }
}

}  // namespace game
