#pragma once

#include <vector>

#include "events/timed_event.h"
#include "platform/engine/engine.h"
#include "world/city_layout.h"

namespace game::world {

// The six drift races and the pizza mission in the city: their zones and beacons, the courses,
// the drop-off points, the arrow, and the widgets on "EventCanvas". Needs "VexaCanvas" with the
// dashboard and the drift manager to be built first. Returns the seven events, which take the
// player's car from whoever hands it over.
std::vector<TimedEvent*> BuildEventContent(engine::Engine& engine, const CityLayout& layout);

}  // namespace game::world
