#pragma once

#include "city/city_layout.h"
#include "platform/engine/engine.h"

namespace game::world {

// Where the dashboard's RESET puts the player's car: during a drift race (counting down or
// running) back on the course, at the race's retry place; anywhere else on the nearest lane,
// facing along it the way the car faced.
void WireCarReset(engine::Engine& engine, const city::CityLayout& layout);

}  // namespace game::world
