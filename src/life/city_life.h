#pragma once

#include "city/city_layout.h"
#include "platform/engine/engine.h"

namespace game::life {

// Everything that lives in the streets: traffic ("trafficOBJ", "trafficwaypointsOBJ"),
// pedestrians ("pedsOBJ") and smashable props ("propsOBJ"). The settings menu finds the parents
// by name and switches them by the stored "Traffic" and "Peds".
void BuildCityLife(engine::Engine& engine, const city::CityLayout& layout);

}  // namespace game::life
