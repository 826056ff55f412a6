#pragma once

#include "platform/engine/engine.h"

namespace game {

// Where roads leave the city through the openings in the border wall (city/city_exits.h): a
// short road beyond each opening that ends in a world-end volume. `cityRoot` vanishes when the
// player drives in, with the traffic and pedestrian parents "trafficOBJ" and "pedsOBJ" (made
// here, empty, when the scene has none yet).
void BuildWorldEnd(engine::Engine& engine, engine::GameObject& cityRoot);

}  // namespace game
