/*
 * Reads a stored car index when the scene starts, checks it against the catalogue and has the
 * manager spawn that car.
 */
#include "platform/vehicle/vehicle_spawner.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"

namespace vehicle {

void VehicleSpawner::Start() {
    int index = engine().prefs().GetInt("SelectedVexaVehicle", 0);
    if (index < 0 || index >= VehicleManager::Get(engine()).ModelCount()) {
        engine::LogWarning("Stored car index " + std::to_string(index) +
                           " is not in the catalogue; spawning car 0");
        index = 0;
    }
    // With an empty catalogue even index 0 is refused, so spawned_ ends up null.
    spawned_ = VehicleManager::Get(engine()).Spawn(index, transform().position(),
                                                   transform().rotation(), true, true, true);
}

}  // namespace vehicle
