#pragma once

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/vehicle/vehicle_manager.h"

namespace testsupport {

// Engine options for a test that needs no files: the store lives in memory and the data folder
// points nowhere, so nothing a test does touches the disk.
inline engine::EngineOptions InMemoryOptions() {
    engine::EngineOptions o;
    o.inMemoryPreferences = true;
    o.dataDir = "/nonexistent-sideslip-test-dir";
    return o;
}

// The city opens at the dealer's showroom: takes the car on show as its Select button does
// (also while the first-run tutorial covers the showroom) and returns the player's car.
inline vehicle::Car* TakeShownCar(engine::Engine& e) {
    for (engine::Button* button : e.FindObjectsOfType<engine::Button>(true))
        if (button->gameObject().name == "SelectButton") button->onClick.Invoke();
    return vehicle::VehicleManager::Get(e).registeredPlayer();
}

}  // namespace testsupport
