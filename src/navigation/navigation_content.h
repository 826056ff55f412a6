#pragma once

#include "city/city_layout.h"
#include "platform/engine/engine.h"

namespace game::navigation {

// Routes and exploration on the city's map: the street graph of the city (the traffic's), the
// route guide with its line on both map views and its arrows on the road, the pick on the full
// map with its "Set route" panel, and the explored shares with the nearest-unexplored marker.
// Built after the map (it adds its panels to the full map, "MapUI(Clone)").
void BuildNavigationContent(engine::Engine& engine, const city::CityLayout& layout);

}  // namespace game::navigation
