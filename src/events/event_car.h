#pragma once

#include <vector>

#include "events/timed_event.h"
#include "platform/vehicle/car.h"

namespace game::events {

// Gives the player's car to every race and to the pizza mission (their race0Npause and
// racePBpause fields).
void HandCarToEvents(const std::vector<TimedEvent*>& events, vehicle::Car& car);

}  // namespace game::events
