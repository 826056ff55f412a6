#pragma once

#include <vector>

#include "platform/engine/engine.h"
#include "platform/vehicle/car_models.h"

namespace game::world {

// The six cars in catalogue order, index 0 to 5: "YaMumsCar", "TheSussBus", "PizzaBoi",
// "Experiment18A", "Driftbergen", "TheElroy".
const std::vector<vehicle::CarModel>& CatalogueCarModels();

// Hands the six cars to an engine's vehicle controller, which spawns them by their index.
void GiveCatalogueCars(engine::Engine& engine);

}  // namespace game::world
