#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace vehicle {

class Car;

// Spawns the car stored under "SelectedVexaVehicle" at its own position and rotation when the
// scene starts, as the player's car, controllable and with the engine running. A stored index
// outside the catalogue falls back to car 0 with a warning.
class VehicleSpawner : public engine::Component {
public:
    void Start() override;
    Car* spawned() const { return spawned_.get(); }

private:
    engine::Ref<Car> spawned_;
};

}  // namespace vehicle
