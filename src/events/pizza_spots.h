#pragma once

#include <vector>

#include "platform/engine/math.h"

namespace game::events {

// The drop-off points of the pizza mission: crossings and kerbs of the streets around the pizza
// shop, each a short drive from the shop and from each other.
const std::vector<engine::Vec3>& PizzaDropOffSpots();

}  // namespace game::events
