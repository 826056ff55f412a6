#pragma once

#include "platform/engine/engine.h"
#include "world/city_layout.h"

namespace game::world {

// Everything that lives in the streets: traffic ("trafficOBJ", "trafficwaypointsOBJ"),
// pedestrians ("pedsOBJ") and smashable props ("propsOBJ"). The settings menu finds the parents
// by name and switches them by the stored "Traffic" and "Peds".
void BuildCityLife(engine::Engine& engine, const CityLayout& layout);

}  // namespace game::world
