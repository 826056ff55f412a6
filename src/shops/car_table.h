#pragma once

#include <string_view>
#include <vector>

#include "driving/speed_collider.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/car_models.h"

namespace game {

// One row per car the dealer sells, in catalogue order (the index stored under
// "SelectedVexaVehicle"): what the dealer's panel shows, what the car costs, the key that says
// it is owned, and how it looks and handles. The vehicle controller gets the models as data
// (GiveCatalogueCars) and knows no car by name. One more car is one more row in car_table.cpp.
struct CarRow {
    std::string_view name;        // what the dealer's panel calls it; also the model's display name
    std::string_view objectName;  // the spawned car's object; prefixes its saved keys
    std::string_view turbo;       // "Yes" / "No"
    std::string_view priceText;   // "Stolen" for the starting car; must agree with `price`
    std::string_view ownedKey;    // int, 1 = owned
    int price;                    // whole dollars; 0 = not for sale
    bool tyreMarks;               // false: its tyres neither smoke nor mark the road
    SmashNose nose;               // which speed-smash volume suits its body
    void (*tune)(vehicle::CarModel& model);  // handling and looks beyond the two names
};

const std::vector<CarRow>& CarTable();
// The row at `index`, or null outside the table.
const CarRow* CarRowAt(int index);

// The cars as the vehicle controller's models, in table order.
const std::vector<vehicle::CarModel>& CarTableModels();
// Hands the cars to an engine's vehicle controller, which spawns them by their index.
void GiveCatalogueCars(engine::Engine& engine);

}  // namespace game
